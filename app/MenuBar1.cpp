/*
 * Builds the program's menu bar: the constructor appends the File menu and then the Edit menu. One
 * helper appends an empty top-level menu under a name. A second fills an item and appends it to
 * the menu found by that name, so each menu's AddMenu must run before its items. The accessor
 * makes one bar on its first call and answers that same bar afterwards.
 */
#include "app/MenuBar1.h"

#include "platform/framework/QuitMenuItem.h"
#include "platform/framework/RuntimeValue.h"

using namespace framework;

namespace {

void AddMenu(MenuBar& bar, const String& name, const String& text) {
  auto menu = New<MenuItem>();
  menu->Name = name;
  menu->AutoEnable = true;
  menu->Text = text;
  menu->KeyboardShortcut = "";
  bar.Append(menu);
}

void AddItem(MenuBar& bar, const String& menu, Ref<MenuItem> item, const String& name, const String& text,
             const char* shortcut) {
  item->Name = name;
  item->AutoEnable = true;
  item->Text = text;
  // A null shortcut leaves KeyboardShortcut untouched, as for the two separator rows; an empty
  // string, as for EditClear, is assigned.
  if (shortcut) item->KeyboardShortcut = shortcut;
  bar.Child(menu)->Append(item);
}

}  // namespace

MenuBar1::MenuBar1() {
  Untitled0();
  Untitled1();
}

void MenuBar1::Untitled0() {
  AddMenu(*this, "FileMenu", "&File");
  AddItem(*this, "FileMenu", New<QuitMenuItem>(), "FileQuit", "&Quit", "Cmd+Q");
}

void MenuBar1::Untitled1() {
  AddMenu(*this, "EditMenu", "&Edit");
  AddItem(*this, "EditMenu", New<MenuItem>(), "EditUndo", "&Undo", "Cmd+Z");
  AddItem(*this, "EditMenu", New<MenuItem>(), "UntitledMenu1", "-", nullptr);
  AddItem(*this, "EditMenu", New<MenuItem>(), "EditCut", "Cu&t", "Cmd+X");
  AddItem(*this, "EditMenu", New<MenuItem>(), "EditCopy", "&Copy", "Cmd+C");
  AddItem(*this, "EditMenu", New<MenuItem>(), "EditPaste", "&Paste", "Cmd+V");
  AddItem(*this, "EditMenu", New<MenuItem>(), "EditClear", "&Delete", "");
  AddItem(*this, "EditMenu", New<MenuItem>(), "UntitledMenu0", "-", nullptr);
  AddItem(*this, "EditMenu", New<MenuItem>(), "EditSelectAll", "Select &All", "Cmd+A");
}

Ref<class MenuBar1> MenuBar1Accessor::operator()() const {
  static RuntimeValue<Ref<class MenuBar1>> bar;
  // The first call finds the value empty and makes the bar; later calls answer the same bar.
  if (!*bar) bar = New<class MenuBar1>();
  return bar;
}
