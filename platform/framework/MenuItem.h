#pragma once

#include "platform/framework/Ref.h"
#include "platform/framework/Text.h"

#include <memory>
#include <vector>

namespace framework {

// A menu or a menu item. A menu is an item with children; an item whose text is "-" is a separator.
// The items named EditUndo, EditCut, EditCopy, EditPaste, EditClear and EditSelectAll do the standard
// editing commands on the focused text field; with AutoEnable they are enabled exactly when they can act.
class MenuItem : public std::enable_shared_from_this<MenuItem> {
 public:
  MenuItem() = default;
  virtual ~MenuItem() = default;
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  String Name;
  String Text;
  // "Cmd+Q" style; Cmd is the Control key on this platform. Empty: no shortcut.
  String KeyboardShortcut;
  bool AutoEnable = true;
  bool Enabled = true;

  void Append(const Ref<MenuItem>& item);
  // The child of that name, or nil.
  Ref<MenuItem> Child(const String& name) const;
  int Count() const { return static_cast<int>(children_.size()); }
  // The child at a 0-based index, or nil.
  Ref<MenuItem> Item(int index) const;
  bool IsSeparator() const { return Text == "-"; }

  // What choosing the item does: the standard editing commands for the Edit names, nothing otherwise.
  virtual void Action();

 private:
  std::vector<Ref<MenuItem>> children_;
};

// The Qt key sequence text for a shortcut: "Cmd+Q" gives "Ctrl+Q"; other modifiers keep their names.
String QtShortcutText(const String& shortcut);

}  // namespace framework
