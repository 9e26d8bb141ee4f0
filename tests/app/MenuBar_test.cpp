/*
 * Checks the menu bar that MenuBar1() returns: one instance per run with a File menu holding only
 * Quit and an Edit menu holding eight items, checked in order by name, text and shortcut, and each
 * set to enable itself. A second test starts the program and checks that the control panel and the
 * settings window each carry a Qt menu bar with the same two menus, the Edit shortcuts as Qt
 * writes them, and the bar placed above the window's content.
 */
#include "app/MenuBar1.h"
#include "app/wGeneralSettings.h"
#include "app/wMain.h"
#include "platform/framework/QuitMenuItem.h"
#include "tests/support/ProgramFixture.h"

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using framework::MenuItem;
using framework::Ref;

// A plain test with no fixture: the menu bar is built without starting the program.
TEST(MenuBarTest, FileHoldsQuitAndEditTheEditingCommands) {
  Ref<class MenuBar1> bar = MenuBar1();
  EXPECT_EQ(MenuBar1().get(), bar.get()) << "one instance for the run";
  ASSERT_EQ(bar->Count(), 2);
  const struct {
    const char *menu, *name, *text, *shortcut;
  } items[] = {
      {"FileMenu", "FileQuit", "&Quit", "Cmd+Q"},
      {"EditMenu", "EditUndo", "&Undo", "Cmd+Z"},
      {"EditMenu", "UntitledMenu1", "-", ""},
      {"EditMenu", "EditCut", "Cu&t", "Cmd+X"},
      {"EditMenu", "EditCopy", "&Copy", "Cmd+C"},
      {"EditMenu", "EditPaste", "&Paste", "Cmd+V"},
      {"EditMenu", "EditClear", "&Delete", ""},
      {"EditMenu", "UntitledMenu0", "-", ""},
      {"EditMenu", "EditSelectAll", "Select &All", "Cmd+A"},
  };
  EXPECT_EQ(bar->Item(0)->Name, "FileMenu");
  EXPECT_EQ(bar->Item(0)->Text, "&File");
  EXPECT_EQ(bar->Item(1)->Name, "EditMenu");
  EXPECT_EQ(bar->Item(1)->Text, "&Edit");
  EXPECT_EQ(bar->Item(0)->Count(), 1);
  EXPECT_EQ(bar->Item(1)->Count(), 8);
  // Each menu keeps its own position, so the File item and the Edit items are each read from index
  // 0 onwards in the order listed.
  int index[2] = {0, 0};
  for (const auto& c : items) {
    const int menu = std::string(c.menu) == "FileMenu" ? 0 : 1;
    Ref<MenuItem> item = bar->Item(menu)->Item(index[menu]++);
    EXPECT_EQ(item->Name, c.name);
    EXPECT_EQ(item->Text, c.text);
    EXPECT_EQ(item->KeyboardShortcut, c.shortcut);
    EXPECT_TRUE(item->AutoEnable);
  }
  // Quit is a QuitMenuItem, not a plain MenuItem, which is what lets it end the program.
  EXPECT_TRUE(
      std::dynamic_pointer_cast<framework::QuitMenuItem>(bar->Child("FileMenu")->Child("FileQuit").shared()));
}

namespace {
class MenuBarWindowsTest : public testing_support::ProgramFixture {};
}  // namespace

TEST_F(MenuBarWindowsTest, BothWindowsShowABarBuiltFromTheOneMenuBar) {
  ASSERT_TRUE(Start());
  // Both windows are cast to the framework base, so one loop checks the panel and the settings
  // window alike.
  for (framework::Window* window : {static_cast<framework::Window*>(wMain().get()),
                                    static_cast<framework::Window*>(wGeneralSettings().get())}) {
    auto* bar = window->NativeWindow()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "&File");
    EXPECT_EQ(bar->actions()[1]->text(), "&Edit");
    QMenu* edit = bar->actions()[1]->menu();
    ASSERT_EQ(edit->actions().size(), 8);
    std::vector<std::string> shortcuts;
    // Qt writes the Cmd modifier as "Ctrl". The separators and Delete have no shortcut, so they
    // give empty strings.
    for (QAction* action : edit->actions()) shortcuts.push_back(action->shortcut().toString().toStdString());
    EXPECT_EQ(shortcuts,
              (std::vector<std::string>{"Ctrl+Z", "", "Ctrl+X", "Ctrl+C", "Ctrl+V", "", "", "Ctrl+A"}));
    EXPECT_TRUE(edit->actions()[1]->isSeparator());
    EXPECT_EQ(bar->actions()[0]->menu()->actions()[0]->shortcut().toString(), "Ctrl+Q");
    // The bar's bottom edge must lie above the top of the content widget, so the bar never covers
    // any control.
    EXPECT_LT(bar->geometry().bottom(), window->Content()->y()) << "the bar lies above the content";
  }
}
