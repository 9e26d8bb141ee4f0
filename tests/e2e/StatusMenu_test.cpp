// The status item of the real program in a real tray (trayer), driven only from outside: clicks on its
// icon, the menu worked with the keyboard, the screen and the files looked at afterwards.
#include "tests/e2e/ProgramOnScreen.h"
#include "tests/e2e/RunningProgram.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempHome.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using e2e::Choose;
using e2e::MenuItem;
using e2e::RunningProgram;
using e2e::WaitForStatusIcon;
using testing_support::PollUntil;
using testing_support::ReadFile;
using testing_support::XUser;

namespace {

class EndToEndStatusMenu : public ::testing::Test {
 protected:
  // No update check and no control panel at start-up: the status item is all there is.
  static void QuietStart(RunningProgram& program) {
    program.KeepWindowsAway();
    program.Start();
  }

  static bool WindowOfSize(RunningProgram& program, int width, int height) {
    for (const auto& window : program.X().TopLevelWindows())
      if (window.mapped && window.width == width && window.height == height) return true;
    return false;
  }
};

}  // namespace

TEST_F(EndToEndStatusMenu, TheIconInTheTrayShowsTheTitle) {
  RunningProgram program;
  QuietStart(program);
  WaitForStatusIcon(program);
}

TEST_F(EndToEndStatusMenu, EitherButtonOpensTheMenu) {
  RunningProgram program;
  QuietStart(program);
  const XUser::TopLevelWindow icon = WaitForStatusIcon(program);
  for (const int button : {1, 3}) {
    e2e::OpenStatusMenu(program, icon, button);
    program.X().TapKey(XK_Escape);
    EXPECT_TRUE(PollUntil([&] { return !e2e::StatusMenuOpen(program); })) << "button " << button;
  }
  EXPECT_TRUE(program.Running());
}

TEST_F(EndToEndStatusMenu, EachItemDoesItsJobAndQuitEndsTheProgramWithCodeZero) {
  RunningProgram program;
  QuietStart(program);
  const XUser::TopLevelWindow icon = WaitForStatusIcon(program);
  // The magnifier's window is 800 x 800 whatever its size; the ring's 100 x 100.
  const auto magnifier = [&] { return WindowOfSize(program, 800, 800); };
  const auto ring = [&] { return WindowOfSize(program, 100, 100); };

  Choose(program, icon, MenuItem::Magnifier);
  ASSERT_TRUE(PollUntil(magnifier)) << program.Output();

  Choose(program, icon, MenuItem::Save);  // the magnified image on the Desktop
  EXPECT_TRUE(PollUntil([&] { return e2e::JpegsOnDesktop(program).size() == 1; }));

  Choose(program, icon, MenuItem::Ring);  // the ring on switches the magnifier off
  ASSERT_TRUE(PollUntil([&] { return ring() && !magnifier(); })) << program.Output();

  Choose(program, icon, MenuItem::Ring);
  ASSERT_TRUE(PollUntil([&] { return !ring(); }));

  Choose(program, icon, MenuItem::Magnifier);  // and off again
  ASSERT_TRUE(PollUntil(magnifier));
  Choose(program, icon, MenuItem::Magnifier);
  ASSERT_TRUE(PollUntil([&] { return !magnifier(); }));

  Choose(program, icon, MenuItem::Quit);
  ASSERT_TRUE(PollUntil([&] { return !program.Running(); })) << program.Output();
  EXPECT_EQ(program.Stop(), 0);
}

TEST_F(EndToEndStatusMenu, WithoutATrayTheWarningComesAndReturnEndsTheProgramWithCodeZero) {
  RunningProgram program(RunningProgram::Session{.tray = false, .windowManager = true});
  QuietStart(program);
  // The program waits a few seconds for a tray that may still be coming.
  ASSERT_TRUE(PollUntil(
      [&] {
        for (const auto& window : program.X().WindowsNamed("Orbilux  WARNING:"))
          if (window.mapped) return true;
        return false;
      },
      std::chrono::seconds(30)))
      << program.Output();
  EXPECT_TRUE(program.Running());
  program.X().TapKey(XK_Return);
  ASSERT_TRUE(PollUntil([&] { return !program.Running(); })) << program.Output();
  EXPECT_EQ(program.Stop(), 0);
}

TEST_F(EndToEndStatusMenu, ATrayThatComesUpSoonAfterTheProgramStillGetsTheIcon) {
  RunningProgram program(RunningProgram::Session{.tray = false});
  QuietStart(program);
  // A panel that a starting session puts up a moment after the program.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  program.StartTray();
  WaitForStatusIcon(program);
  EXPECT_TRUE(program.X().WindowsNamed("Orbilux  WARNING:").empty());
  EXPECT_TRUE(program.Running());
}

// The items that open ordinary windows, under a window manager as users have it.
TEST_F(EndToEndStatusMenu, TheControlPanelItemShowsThePanelAndHidesItAgainSavingWhereItWas) {
  RunningProgram program(RunningProgram::Session{.windowManager = true});
  QuietStart(program);
  const XUser::TopLevelWindow icon = WaitForStatusIcon(program);
  const auto file = e2e::ScreenSettings(program);

  Choose(program, icon, MenuItem::ControlPanel);
  const XUser::TopLevelWindow panel = e2e::WaitForControlPanel(program);
  // Nothing saved yet: its content at (20, 60), 365 x 168, the menu bar above it in the client.
  EXPECT_EQ(panel.x, 20);
  EXPECT_EQ(panel.width, 365);
  EXPECT_EQ(panel.y + panel.height, 60 + 168);
  const int bar = 60 - panel.y;
  EXPECT_FALSE(std::filesystem::exists(file)) << "showing the panel writes nothing";

  e2e::MoveAndResize(program, panel, 300, 200, 500, 300);
  ASSERT_TRUE(PollUntil([&] {
    const auto moved = e2e::ControlPanel(program);
    return moved && moved->x == 300 && moved->y == 200 && moved->width == 500 && moved->height == 300;
  }));
  Choose(program, icon, MenuItem::ControlPanel);
  const std::string saved = e2e::ScreenGeometry(300 - bar, 500, 300, 200 + bar);
  EXPECT_TRUE(PollUntil([&] { return !e2e::ControlPanel(program) && ReadFile(file) == saved; }))
      << ReadFile(file);

  Choose(program, icon, MenuItem::ControlPanel);
  const XUser::TopLevelWindow again = e2e::WaitForControlPanel(program);
  EXPECT_EQ(again.x, 300);
  EXPECT_EQ(again.y, 200);
  EXPECT_EQ(again.width, 500);
  EXPECT_EQ(again.height, 300);
  EXPECT_TRUE(program.Running());
}

TEST_F(EndToEndStatusMenu, ChoosingAboutTwiceGivesOneAboutWindow) {
  RunningProgram program(RunningProgram::Session{.windowManager = true});
  QuietStart(program);
  const XUser::TopLevelWindow icon = WaitForStatusIcon(program);
  const auto aboutWindows = [&] { return e2e::MappedWindowsNamed(program, "About ..."); };

  Choose(program, icon, MenuItem::About);
  ASSERT_TRUE(PollUntil([&] { return aboutWindows().size() == 1; })) << program.Output();
  const xcb_window_t first = aboutWindows().front().id;

  Choose(program, icon, MenuItem::About);
  // The program handles the choices in turn, and the window manager maps windows in the order asked:
  // once the panel of a later choice shows, a second about window would show too.
  Choose(program, icon, MenuItem::ControlPanel);
  e2e::WaitForControlPanel(program);
  const auto about = aboutWindows();
  ASSERT_EQ(about.size(), 1u);
  EXPECT_EQ(about.front().id, first) << "the same window";
  EXPECT_TRUE(program.Running());
}
