#include "platform/desktop/x11/X11StatusItem.h"

#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace desktop {

namespace {

QIcon TitleIcon(const QString& title) {
  QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(30, 30, 30));
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(title.size() <= 2 ? 34 : 22);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(0, 0, 64, 64), Qt::AlignCenter, title);
  painter.end();
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace

X11StatusItem::X11StatusItem() = default;

X11StatusItem::~X11StatusItem() {
  // The tray icon refers to the menu: it goes first.
  tray_.reset();
}

bool X11StatusItem::create(const QString& title) {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
  if (!menu_) menu_ = std::make_unique<QMenu>();
  if (!tray_) {
    tray_ = std::make_unique<QSystemTrayIcon>();
    tray_->setContextMenu(menu_.get());
    // Clicking the icon itself opens the same menu, as the status item's menu opens on a click.
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      if (reason == QSystemTrayIcon::Trigger && menu_ && !menu_->isVisible()) menu_->popup(QCursor::pos());
    });
  }
  tray_->setIcon(TitleIcon(title));
  tray_->setToolTip(title);
  tray_->show();
  return true;
}

void X11StatusItem::setMenu(const std::vector<StatusMenuEntry>& entries) {
  if (!menu_) menu_ = std::make_unique<QMenu>();
  menu_->clear();
  for (const StatusMenuEntry& entry : entries) {
    if (entry.separator) {
      menu_->addSeparator();
      continue;
    }
    // Plain text: an ampersand in a title is a character, not a mnemonic.
    QString text = entry.title;
    text.replace('&', "&&");
    const int tag = entry.tag;
    menu_->addAction(text, this, [this, tag] {
      if (listener_) listener_->statusItemChosen(tag);
    });
  }
}

}  // namespace desktop
