// The control panel of the real program under a reparenting window manager (openbox): where it first
// shows, that a place and size the window manager gave it survive Ctrl+Q and come back start after start,
// and its size on a scaled desktop; a stored place and size out of reach brought onto the screen; the
// place kept when a signal ends the program.
#include "tests/e2e/ProgramOnScreen.h"
#include "tests/e2e/RunningProgram.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempHome.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>

using e2e::RunningProgram;
using e2e::Window;
using testing_support::PollUntil;
using testing_support::ReadFile;

namespace {

class EndToEndControlPanel : public ::testing::Test {
 protected:
  EndToEndControlPanel() {
    program.StartWindowManager();
    // No update check at start-up: it would open and close the panel once more.
    testing_support::WriteFile(program.GeneralSettings(),
                               "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
                               "<pControlPanel>TRUE</pControlPanel>\n");
  }

  std::filesystem::path ScreenFile() { return e2e::ScreenSettings(program); }
  std::optional<Window> Panel() { return e2e::ControlPanel(program); }
  Window WaitForPanel() { return e2e::WaitForControlPanel(program); }

  bool ContentShownAt(int left, int top, int scale = 1) {
    return e2e::ControlPanelContentShownAt(program, left, top, scale);
  }

  // Ctrl+Q as the user types it, into the panel; the program must end by itself with exit code 0.
  void QuitWithCtrlQ(const Window& panel) {
    auto& x = program.X();
    x.MoveTo(panel.x + panel.width - 20, panel.y + panel.height - 10);  // an empty part of the content
    x.Click();
    x.KeyChord({XK_Control_L, XK_q});
    ASSERT_TRUE(PollUntil([&] { return !program.Running(); })) << program.Output();
    EXPECT_EQ(program.Stop(), 0) << program.Output();
  }

  void MoveAndResize(const Window& panel, int x, int y, int width, int height) {
    e2e::MoveAndResize(program, panel, x, y, width, height);
  }

  RunningProgram program{1280, 800};
};

}  // namespace

TEST_F(EndToEndControlPanel, ComesBackWhereTheWindowManagerLeftItStartAfterStart) {
  program.Start();
  const Window first = WaitForPanel();
  // The content at (20, 60), 365 x 168: the client window is as wide, the menu bar lies above the
  // content inside it, and the client's bottom edge is the content's.
  EXPECT_EQ(first.x, 20);
  EXPECT_EQ(first.width, 365);
  EXPECT_EQ(first.y + first.height, 60 + 168);
  const int bar = 60 - first.y;
  EXPECT_GT(bar, 0);
  EXPECT_TRUE(PollUntil([&] { return ContentShownAt(20, 60); })) << "the product picture in its frame";

  MoveAndResize(first, 300, 200, 500, 300);
  ASSERT_TRUE(PollUntil([&] {
    const auto panel = Panel();
    return panel && panel->x == 300 && panel->y == 200 && panel->width == 500 && panel->height == 300;
  }));
  ASSERT_TRUE(PollUntil([&] { return ContentShownAt(300, 200 + bar); }));
  QuitWithCtrlQ(*Panel());
  const std::string saved = e2e::ScreenGeometry(300 - bar, 500, 300, 200 + bar);
  EXPECT_EQ(ReadFile(ScreenFile()), saved);

  for (int start = 1; start <= 5; ++start) {
    program.Start();
    const Window panel = WaitForPanel();
    EXPECT_EQ(panel.x, 300) << "start " << start;
    EXPECT_EQ(panel.y, 200) << "start " << start;
    EXPECT_EQ(panel.width, 500) << "start " << start;
    EXPECT_EQ(panel.height, 300) << "start " << start;
    EXPECT_TRUE(PollUntil([&] { return ContentShownAt(300, 200 + bar); })) << "start " << start;
    QuitWithCtrlQ(panel);
    EXPECT_EQ(ReadFile(ScreenFile()), saved) << "start " << start;
  }
}

TEST_F(EndToEndControlPanel, OnADesktopScaledTwoTimesThePanelIsTwiceAsLargeAndTheFileStaysInItsPixels) {
  program.SetXftDpi(192);
  program.Start();
  const Window panel = WaitForPanel();
  EXPECT_EQ(panel.x, 40);
  EXPECT_EQ(panel.width, 730);
  EXPECT_EQ(panel.y + panel.height, 2 * (60 + 168)) << "content 730 x 336 device pixels from (40, 120)";
  EXPECT_TRUE(PollUntil([&] { return ContentShownAt(20, 60, 2); }));
  QuitWithCtrlQ(panel);
  EXPECT_EQ(ReadFile(ScreenFile()), e2e::ScreenGeometry(168, 365, 20, 60));
}

// Files written on a larger or a second monitor, or by hand, on a screen of 1280 x 800.
TEST_F(EndToEndControlPanel, AStoredPlaceOrSizeOutOfReachIsBroughtOntoTheScreen) {
  const struct {
    const char* name;
    int height, width, left, top;  // stored
    int h, w, l, t;                // shown and stored again
  } cases[] = {
      {"huge", 100000, 100000, 0, 0, 740, 1260, 20, 60},
      {"a monitor to the right", 168, 365, 5000, 5000, 168, 365, 915, 632},
      {"a monitor to the left", 168, 365, -5000, -5000, 168, 365, 20, 60},
  };
  for (const auto& c : cases) {
    testing_support::WriteFile(ScreenFile(), e2e::ScreenGeometry(c.height, c.width, c.left, c.top));
    program.Start();
    const Window panel = WaitForPanel();
    EXPECT_EQ(panel.x, c.l) << c.name;
    EXPECT_EQ(panel.width, c.w) << c.name;
    EXPECT_EQ(panel.y + panel.height, c.t + c.h) << c.name << ": the content's bottom edge";
    EXPECT_TRUE(PollUntil([&] { return ContentShownAt(c.l, c.t); })) << c.name;
    QuitWithCtrlQ(panel);
    EXPECT_EQ(ReadFile(ScreenFile()), e2e::ScreenGeometry(c.h, c.w, c.l, c.t)) << c.name;
  }
}

// SIGTERM is what a session sends at logout: each of the three ends the program as Quit does, and the
// panel's place and size are kept.
TEST_F(EndToEndControlPanel, ASignalEndsTheProgramAsQuitDoesAndThePanelsPlaceIsKept) {
  const struct {
    const char* name;
    int signal;
    int left;
  } cases[] = {{"SIGTERM", SIGTERM, 300}, {"SIGINT", SIGINT, 340}, {"SIGHUP", SIGHUP, 380}};
  // The first start shows the content at (20, 60): the menu bar is what lies above it in the client.
  program.Start();
  const int bar = 60 - WaitForPanel().y;
  // The content's own background, where no control lies.
  ASSERT_TRUE(PollUntil([&] { return ContentShownAt(20, 60); }));
  const QRgb background = program.X().Screenshot(20 + 180, 60 + 150, 1, 1).pixel(0, 0);
  for (const auto& c : cases) {
    if (!program.Running()) program.Start();
    MoveAndResize(WaitForPanel(), c.left, 200, 500, 300);
    ASSERT_TRUE(PollUntil([&] {
      const auto panel = Panel();
      return panel && panel->x == c.left && panel->y == 200 && panel->width == 500 && panel->height == 300;
    })) << c.name;
    // The signal comes on another way than the window manager's news of the new place and size: only
    // once the program has painted the part the resize added has it surely taken them in.
    ASSERT_TRUE(PollUntil([&] {
      return program.X().Screenshot(c.left + 495, 200 + 295, 1, 1).pixel(0, 0) == background;
    })) << c.name;
    EXPECT_EQ(program.EndWith(c.signal), 0) << c.name << ": " << program.Output();
    EXPECT_EQ(ReadFile(ScreenFile()), e2e::ScreenGeometry(300 - bar, 500, c.left, 200 + bar)) << c.name;
  }
}
