// The status item of the real program in a real tray (trayer), driven only from outside: clicks on its
// icon, the menu worked with the keyboard, the screen and the files looked at afterwards.
#include "tests/e2e/RunningProgram.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempHome.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <optional>
#include <thread>

using e2e::RunningProgram;
using testing_support::PollUntil;
using testing_support::XUser;

namespace {

class EndToEndStatusMenu : public ::testing::Test {
 protected:
  // No update check and no control panel at start-up: the status item is all there is.
  static void QuietStart(RunningProgram& program) {
    testing_support::WriteFile(program.GeneralSettings(),
                               "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
                               "<pControlPanel>FALSE</pControlPanel>\n");
    program.Start();
  }

  static std::optional<XUser::TopLevelWindow> Icon(RunningProgram& program) {
    const auto icons = program.X().EmbeddedWindowsOfClass("orbilux");
    if (icons.empty() || !icons.front().mapped) return std::nullopt;
    return icons.front();
  }

  // Whether the icon shows the title drawn over the tray: light letters on a dark badge whose rounded
  // corner lets the tray's own background through.
  static bool ShowsTheTitle(RunningProgram& program, const XUser::TopLevelWindow& icon) {
    auto& user = program.X();
    if (icon.width < 16 || icon.height < 16 || icon.x < 0 || icon.y < 0 ||
        icon.x + icon.width > user.Width() || icon.y + icon.height > user.Height())
      return false;
    const QImage shot = user.Screenshot(icon.x, icon.y, icon.width, icon.height);
    const QRgb background = shot.pixel(0, 0);
    int differing = 0, light = 0, dark = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb pixel = shot.pixel(x, y);
        differing += pixel != background;
        light += qGray(pixel) > 180;
        dark += qGray(pixel) < 80;
      }
    const int all = shot.width() * shot.height();
    return differing > all * 6 / 10 && light > all / 20 && dark > all * 3 / 10;
  }

  // The icon in the tray, once it shows the title.
  static XUser::TopLevelWindow WaitForIcon(RunningProgram& program) {
    std::optional<XUser::TopLevelWindow> icon;
    EXPECT_TRUE(PollUntil([&] {
      icon = Icon(program);
      return icon && ShowsTheTitle(program, *icon);
    })) << program.Output();
    return icon.value_or(XUser::TopLevelWindow{});
  }

  // The menu: a window of the program's, tall enough for six items.
  static bool MenuOpen(RunningProgram& program) {
    for (const auto& window : program.X().WindowsOfClass("orbilux"))
      if (window.mapped && window.height >= 100 && window.width >= 150) return true;
    return false;
  }

  // Clicks the icon as a user comes to it: from somewhere else. With the ring on, the ring follows the
  // pointer there, so that the click goes through the clear middle of the ring rather than onto the click
  // target the ring showed at the last click.
  static void OpenMenu(RunningProgram& program, const XUser::TopLevelWindow& icon, int button = 1) {
    auto& user = program.X();
    const int x = icon.x + icon.width / 2, y = icon.y + icon.height / 2;
    user.MoveTo(x - 60, y + 60);
    user.MoveTo(x, y);
    for (const auto& ring : user.WindowsOfClass("orbilux-overlay")) {
      if (!ring.mapped || ring.width != 100) continue;
      ASSERT_TRUE(PollUntil([&] { return user.WindowIsAt(ring.id, x - 30, y - 28); })) << "the ring follows";
    }
    user.Click(button);
    ASSERT_TRUE(PollUntil([&] { return MenuOpen(program); })) << "button " << button;
  }

  // Opens the menu with a click and chooses the item at this place (1 first) with the keyboard.
  static void Choose(RunningProgram& program, const XUser::TopLevelWindow& icon, int place) {
    OpenMenu(program, icon);
    for (int i = 0; i < place; ++i) program.X().TapKey(XK_Down);
    program.X().TapKey(XK_Return);
  }

  static bool WindowOfSize(RunningProgram& program, int width, int height) {
    for (const auto& window : program.X().TopLevelWindows())
      if (window.mapped && window.width == width && window.height == height) return true;
    return false;
  }

  static int JpegsOnDesktop(RunningProgram& program) {
    const auto folder = program.Home().Desktop();
    if (!std::filesystem::is_directory(folder)) return 0;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".jpg") ++count;
    return count;
  }
};

}  // namespace

TEST_F(EndToEndStatusMenu, TheIconInTheTrayShowsTheTitle) {
  RunningProgram program;
  QuietStart(program);
  WaitForIcon(program);
}

TEST_F(EndToEndStatusMenu, EitherButtonOpensTheMenu) {
  RunningProgram program;
  QuietStart(program);
  const XUser::TopLevelWindow icon = WaitForIcon(program);
  for (const int button : {1, 3}) {
    OpenMenu(program, icon, button);
    program.X().TapKey(XK_Escape);
    EXPECT_TRUE(PollUntil([&] { return !MenuOpen(program); })) << "button " << button;
  }
  EXPECT_TRUE(program.Running());
}

TEST_F(EndToEndStatusMenu, EachItemDoesItsJobAndQuitEndsTheProgramWithCodeZero) {
  RunningProgram program;
  QuietStart(program);
  const XUser::TopLevelWindow icon = WaitForIcon(program);
  // The magnifier's window is 800 x 800 whatever its size; the ring's 100 x 100.
  const auto magnifier = [&] { return WindowOfSize(program, 800, 800); };
  const auto ring = [&] { return WindowOfSize(program, 100, 100); };

  Choose(program, icon, 2);
  ASSERT_TRUE(PollUntil(magnifier)) << program.Output();

  Choose(program, icon, 3);  // the magnified image on the Desktop
  EXPECT_TRUE(PollUntil([&] { return JpegsOnDesktop(program) == 1; }));

  Choose(program, icon, 1);  // the ring on switches the magnifier off
  ASSERT_TRUE(PollUntil([&] { return ring() && !magnifier(); })) << program.Output();

  Choose(program, icon, 1);
  ASSERT_TRUE(PollUntil([&] { return !ring(); }));

  Choose(program, icon, 2);  // and off again
  ASSERT_TRUE(PollUntil(magnifier));
  Choose(program, icon, 2);
  ASSERT_TRUE(PollUntil([&] { return !magnifier(); }));

  Choose(program, icon, 6);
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
  WaitForIcon(program);
  EXPECT_TRUE(program.X().WindowsNamed("Orbilux  WARNING:").empty());
  EXPECT_TRUE(program.Running());
}
