#include "platform/framework/MenuBar.h"

#include "platform/framework/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <optional>

namespace framework {
namespace {

// Whether a standard editing command can act on the focused field; nil for the items it does not know.
std::optional<bool> EditCanAct(const String& name) {
  static const char* const names[] = {"EditUndo",  "EditCut",   "EditCopy",
                                      "EditPaste", "EditClear", "EditSelectAll"};
  bool known = false;
  for (const char* n : names) known = known || name == n;
  if (!known) return std::nullopt;
  auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (!field) return false;
  const bool writable = !field->isReadOnly();
  const bool selected = field->hasSelectedText();
  if (name == "EditUndo") return writable && field->isUndoAvailable();
  if (name == "EditCut") return writable && selected && field->echoMode() == QLineEdit::Normal;
  if (name == "EditCopy") return selected && field->echoMode() == QLineEdit::Normal;
  if (name == "EditPaste") return writable && !QApplication::clipboard()->text().isEmpty();
  if (name == "EditClear") return writable && selected;
  return !field->text().isEmpty();  // EditSelectAll
}

bool ItemEnabled(const MenuItem& item) {
  if (!item.AutoEnable) return item.Enabled;
  return EditCanAct(item.Name).value_or(item.Enabled);
}

void AddItems(QMenu* menu, const Ref<MenuItem>& parent) {
  for (int i = 0; i < parent->Count(); ++i) {
    Ref<MenuItem> item = parent->Item(i);
    if (item->IsSeparator()) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromStdString(item->Text));
    action->setObjectName(QString::fromStdString(item->Name));
    if (!item->KeyboardShortcut.empty()) {
      action->setShortcut(QKeySequence(QString::fromStdString(QtShortcutText(item->KeyboardShortcut))));
      action->setShortcutContext(Qt::WindowShortcut);
    }
    std::weak_ptr<MenuItem> weak = item.shared();
    QObject::connect(action, &QAction::triggered, action, [weak] {
      auto chosen = weak.lock();
      if (!chosen) return;
      // A shortcut can reach an item that was enabled when the menu was last shown.
      if (!ItemEnabled(*chosen)) return;
      RaiseEvent([&] { chosen->Action(); });
    });
  }
  // Enabled states are worked out when the menu opens, from the focused field as it is then.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, parent] {
    const auto actions = menu->actions();
    for (QAction* action : actions) {
      if (action->isSeparator()) continue;
      if (Ref<MenuItem> item = parent->Child(action->objectName().toStdString()))
        action->setEnabled(ItemEnabled(*item));
    }
  });
}

}  // namespace

QMenuBar* BuildMenuBar(const Ref<MenuBar>& bar, QWidget* window) {
  auto* qtBar = new QMenuBar(window);
  // The bar belongs to the window on every desktop, never to a global menu.
  qtBar->setNativeMenuBar(false);
  for (int i = 0; i < bar->Count(); ++i) {
    Ref<MenuItem> menuItem = bar->Item(i);
    QMenu* menu = qtBar->addMenu(QString::fromStdString(menuItem->Text));
    menu->setObjectName(QString::fromStdString(menuItem->Name));
    AddItems(menu, menuItem);
  }
  return qtBar;
}

}  // namespace framework
