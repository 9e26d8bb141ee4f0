// The settings window of the real program under a reparenting window manager (openbox): it carries the
// program's menu bar, so the keys of its items work while it has the keyboard.
#include "tests/e2e/ProgramOnScreen.h"
#include "tests/e2e/RunningProgram.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempHome.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

using e2e::MenuItem;
using e2e::RunningProgram;
using e2e::Window;
using testing_support::PollUntil;
using testing_support::ReadFile;

namespace {

constexpr int kAboutContentHeight = 389;
constexpr int kPrefsX = 20 + 154 / 2, kPrefsY = 349 + 10;  // the middle of the Preferences button

}  // namespace

TEST(EndToEndSettingsWindow, CtrlQTypedIntoItQuitsWithCodeZero) {
  RunningProgram program{RunningProgram::Session{.windowManager = true}};
  // No control panel: the settings window is the only window with the menu bar, so only its keys can quit.
  program.KeepWindowsAway();
  const std::string settings = ReadFile(program.GeneralSettings());
  program.Start();
  const Window icon = e2e::WaitForStatusIcon(program);
  e2e::Choose(program, icon, MenuItem::About);
  const Window about = e2e::WaitForWindowNamed(program, "About ...");
  ASSERT_FALSE(HasFailure());
  e2e::ClickInContent(program, about, kAboutContentHeight, kPrefsX, kPrefsY);
  e2e::WaitForWindowNamed(program, "Settings");
  ASSERT_FALSE(HasFailure());

  program.X().KeyChord({XK_Control_L, XK_q});
  ASSERT_TRUE(PollUntil([&] { return !program.Running(); })) << program.Output();
  EXPECT_EQ(program.Stop(), 0) << program.Output();
  EXPECT_EQ(ReadFile(program.GeneralSettings()), settings) << "quitting saves no settings";
}
