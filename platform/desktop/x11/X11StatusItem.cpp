#include "platform/desktop/x11/X11StatusItem.h"

#include "platform/desktop/x11/TitleIconEngine.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

#include <thread>

namespace desktop {

X11StatusItem::X11StatusItem() : constructed_(std::chrono::steady_clock::now()) {}

X11StatusItem::~X11StatusItem() {
  // The tray icon refers to the menu: it goes first.
  tray_.reset();
}

bool X11StatusItem::create() {
  if (tray_) return true;
  // Qt asks the session afresh each time (the tray selection's owner, the StatusNotifierWatcher), so a
  // short poll sees a tray that turns up during the grace.
  const auto deadline = constructed_ + kTrayGrace;
  while (!QSystemTrayIcon::isSystemTrayAvailable()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!menu_) menu_ = std::make_unique<QMenu>();
  tray_ = std::make_unique<QSystemTrayIcon>();
  tray_->setContextMenu(menu_.get());
  // Qt opens the context menu for the right button itself; the left button opens the same menu. A click
  // soon after the one that closed the menu arrives as a double click: it opens the menu all the same.
  connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    const bool left = reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick;
    if (left && !menu_->isVisible()) menu_->popup(QCursor::pos());
  });
  connect(menu_.get(), &QMenu::aboutToShow, this, [this] {
    if (highlight_) showIcon(true);
  });
  connect(menu_.get(), &QMenu::aboutToHide, this, [this] { showIcon(false); });
  showIcon(false);
  tray_->show();
  return true;
}

void X11StatusItem::setTitle(const QString& title) {
  title_ = title;
  if (tray_) showIcon(highlight_ && menu_ && menu_->isVisible());
}

void X11StatusItem::setHighlight(bool highlight) { highlight_ = highlight; }

void X11StatusItem::showIcon(bool highlighted) {
  tray_->setIcon(QIcon(new TitleIconEngine(title_, highlighted)));
}

void X11StatusItem::setMenu(const std::vector<StatusMenuEntry>& entries) {
  if (!menu_) menu_ = std::make_unique<QMenu>();
  menu_->clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    // Plain text: an ampersand in a title is a character, not a mnemonic.
    QString text = entries[i].title;
    text.replace('&', "&&");
    const int index = static_cast<int>(i);
    QAction* action = menu_->addAction(text, this, [this, index] {
      if (listener_) listener_->statusItemChosen(index);
    });
    action->setEnabled(entries[i].enabled);
  }
}

}  // namespace desktop
