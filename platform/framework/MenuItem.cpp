/*
 * Keeps a menu item's children in append order and finds them by name or index. When an Edit item
 * is chosen, it performs the standard editing command on the focused line edit. Shortcut text is
 * translated for Qt by replacing Cmd with Ctrl.
 */
#include "platform/framework/MenuItem.h"

#include <QApplication>
#include <QLineEdit>

namespace framework {
namespace {

QLineEdit* FocusedField() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

}  // namespace

void MenuItem::Append(const Ref<MenuItem>& item) {
  // Null items are dropped, so Count and Item see only real children.
  if (item) children_.push_back(item);
}

Ref<MenuItem> MenuItem::Child(const String& name) const {
  // With duplicate names, the first appended child wins.
  for (const auto& child : children_)
    if (TextEquals(child->Name, name)) return child;
  return nullptr;
}

Ref<MenuItem> MenuItem::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

void MenuItem::Action() {
  QLineEdit* field = FocusedField();
  // Without a focused line edit, choosing any item does nothing.
  if (!field) return;
  if (Name == "EditUndo")
    field->undo();
  else if (Name == "EditCut")
    field->cut();
  else if (Name == "EditCopy")
    field->copy();
  else if (Name == "EditPaste")
    field->paste();
  else if (Name == "EditClear")
    field->del();
  else if (Name == "EditSelectAll")
    field->selectAll();
}

String QtShortcutText(const String& shortcut) {
  QString text = QString::fromStdString(shortcut);
  // The match ignores case, so "cmd+S" gives "Ctrl+S".
  text.replace("Cmd+", "Ctrl+", Qt::CaseInsensitive);
  return text.toStdString();
}

}  // namespace framework
