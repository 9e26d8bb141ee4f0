// The real program driven only from outside: XTest key presses and pointer movements, the screen read
// back from the root window, the files read from the temporary HOME.
#include "tests/e2e/ProgramOnScreen.h"
#include "tests/e2e/RunningProgram.h"
#include "tests/support/CoordinatePattern.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempHome.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>

using e2e::RunningProgram;
using testing_support::PatternAt;
using testing_support::PatternPicture;
using testing_support::PollUntil;

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kTargetBlue = 0xFF000064;
constexpr QRgb kWindowColour = 0xFF336699;

class EndToEndOverlays : public ::testing::Test {
 protected:
  void StartProgram() {
    program.X().SetRootPicture(PatternPicture(program.X().Width(), program.X().Height()));
    KeepWindowsAway();
    program.Start();
    WaitForHotkeys();
  }

  // The overlays are checked against the root picture alone: the magnifier size of a first start (300),
  // and neither the control panel nor an update check in the way.
  void KeepWindowsAway() { program.KeepWindowsAway(); }

  // Start-up has come far enough once the program holds the save combination with every lock modifier:
  // it is the last combination start-up grabs, right before the mouse monitor starts listening, and
  // whatever the test types from then on reaches the program's event loop after start-up. The X server
  // says so; nothing is typed.
  void WaitForHotkeys() {
    ASSERT_TRUE(PollUntil([&] {
      return program.X().GrabbedElsewhere({XK_Shift_L, XK_Control_L, XK_s});
    })) << program.Output();
  }

  void ShiftCtrl(uint32_t key) { program.X().KeyChord({XK_Shift_L, XK_Control_L, key}); }

  // The ring of an overlay placed for the pointer at (px, py): black on its circle, and at the pointer itself
  // the colour of what lies beneath.
  bool RingAroundPointer(int px, int py, QRgb beneath) {
    const double cx = px + 0.5, cy = py + 3.5;  // the circle's centre lies 0.5 right of and 3.5 below the tip
    auto& x = program.X();
    for (double angle : {0.0, M_PI / 2, M_PI, 3 * M_PI / 2}) {
      const int sx = static_cast<int>(std::lround(cx + 17.5 * std::cos(angle)));
      const int sy = static_cast<int>(std::lround(cy + 17.5 * std::sin(angle)));
      if (x.PixelAt(sx, sy) != kBlack) return false;
    }
    return x.PixelAt(px, py) == beneath;
  }

  bool TargetAroundPointer(int px, int py) {
    // The target's circle: radius 25 about window (31, 31), window at the pointer less (30, 28).
    const int wx = px - 30, wy = py - 28;
    auto& x = program.X();
    return x.PixelAt(wx + 31 + 25, wy + 31) == kTargetBlue && x.PixelAt(wx + 31 - 25, wy + 31) == kTargetBlue;
  }

  RunningProgram program{1280, 800};
};

}  // namespace

TEST_F(EndToEndOverlays, RingFollowsThePointerAndAReleaseShowsTheTarget) {
  StartProgram();
  auto& x = program.X();
  const xcb_window_t beneath = x.CreateWindow(400, 300, 400, 300, kWindowColour & 0xFFFFFF);
  x.MoveTo(500, 400);
  e2e::SwitchRingOn(program);
  x.MoveTo(520, 420);
  ASSERT_TRUE(PollUntil([&] { return RingAroundPointer(520, 420, kWindowColour); })) << program.Output();

  x.MoveTo(700, 500);
  ASSERT_TRUE(PollUntil([&] { return RingAroundPointer(700, 500, kWindowColour); }));
  EXPECT_EQ(x.PixelAt(520 + 18, 424), kWindowColour) << "the ring left its old place";

  x.Click();
  ASSERT_TRUE(PollUntil([&] { return TargetAroundPointer(700, 500); }));
  const auto pressedBeneath = [&] {
    return std::ranges::any_of(x.ButtonPresses(), [&](const auto& press) { return press.window == beneath; });
  };
  EXPECT_TRUE(PollUntil(pressedBeneath))
      << "the click at the pointer reaches the window beneath the ring's clear centre";

  ShiftCtrl(XK_p);
  EXPECT_TRUE(PollUntil([&] { return x.PixelAt(700 + 18, 504) == kWindowColour; })) << "the ring is gone";
}

TEST_F(EndToEndOverlays, MagnifierShowsTheScreenEnlargedAndSaveWritesTheJpeg) {
  StartProgram();
  auto& x = program.X();
  x.MoveTo(100, 700);
  ShiftCtrl(XK_p);
  ShiftCtrl(XK_Return);
  // Size 300: the window's top-left at (1280/2-400, 800/2-400) = (240, 0),
  // the disc about (390, 150), showing the 150-pixel square from (315, 75) enlarged two times.
  const auto magnified = [&](int wx, int wy) { return PatternAt(315 + wx / 2, 75 + wy / 2); };
  // One screenshot must show all of it: the enlarged pixels (the disc's centre is a fixed point of the
  // enlargement, so points away from it tell), the black ring on the rim, and the root outside the disc.
  // The program puts a picture up in several requests, so a screenshot may fall between two of them.
  const std::pair<int, int> inside[] = {{150, 150}, {100, 120}, {201, 99}, {60, 150}, {150, 240}, {151, 151}};
  const auto wholeMagnifierShown = [&] {
    const QImage shot = x.Screenshot(240, 0, 300, 300);
    for (auto [wx, wy] : inside)
      if (shot.pixel(wx, wy) != magnified(wx, wy)) return false;
    return shot.pixel(150, 3) == kBlack && shot.pixel(2, 2) == PatternAt(242, 2);
  };
  if (!PollUntil(wholeMagnifierShown)) {
    const QImage shot = x.Screenshot(240, 0, 300, 300);
    for (auto [wx, wy] : inside) EXPECT_EQ(shot.pixel(wx, wy), magnified(wx, wy)) << wx << "," << wy;
    EXPECT_EQ(shot.pixel(150, 3), kBlack) << "the black ring on the rim";
    EXPECT_EQ(shot.pixel(2, 2), PatternAt(242, 2)) << "clear outside the disc";
    FAIL() << program.Output();
  }

  // libjpeg comes with the save, not before.
  EXPECT_EQ(program.MemoryMap().find("libjpeg"), std::string::npos);
  ShiftCtrl(XK_s);
  std::filesystem::path saved;
  // The exporter writes a hidden temporary file first and renames it: only the final name counts, and
  // under it the file is whole.
  ASSERT_TRUE(PollUntil([&] {
    const auto jpegs = e2e::JpegsOnDesktop(program);
    if (!jpegs.empty()) saved = jpegs.back();
    return !saved.empty();
  }));
  EXPECT_EQ(saved.extension(), ".jpg");
  EXPECT_EQ(saved.stem().string().size(), std::string("2026-12-14-09-05-02").size());
  const std::string bytes = testing_support::ReadFile(saved);
  EXPECT_NE(bytes.find("\xFF\xC2"), std::string::npos) << "a progressive JPEG";
  QImage image;
  ASSERT_TRUE(PollUntil([&] { return image.load(QString::fromStdString(saved.string())); }));
  ASSERT_EQ(image.size(), QSize(300, 300));
  for (auto [wx, wy] : {std::pair{150, 150}, {100, 120}, {200, 200}}) {
    const QColor got(image.pixel(wx, wy));
    const QColor want(QRgb(magnified(wx, wy)));
    EXPECT_NEAR(got.red(), want.red(), 12) << wx << "," << wy;
    EXPECT_NEAR(got.green(), want.green(), 12) << wx << "," << wy;
    EXPECT_NEAR(got.blue(), want.blue(), 12) << wx << "," << wy;
  }

  ShiftCtrl(XK_Return);
  EXPECT_TRUE(PollUntil([&] { return x.PixelAt(240 + 100, 120) == PatternAt(340, 120); })) << "magnifier off";
}

TEST_F(EndToEndOverlays, HotkeysWorkWithNumLockAndCapsLockOn) {
  StartProgram();
  auto& x = program.X();
  x.TapKey(XK_Num_Lock);
  x.TapKey(XK_Caps_Lock);
  x.MoveTo(600, 300);
  e2e::SwitchRingOn(program);
  x.MoveTo(610, 310);
  EXPECT_TRUE(PollUntil([&] { return RingAroundPointer(610, 310, PatternAt(610, 310)); }))
      << program.Output();
  x.TapKey(XK_Num_Lock);
  x.TapKey(XK_Caps_Lock);
}

TEST_F(EndToEndOverlays, ACombinationHeldByAnotherClientGivesAWarningAndTheOthersStillWork) {
  auto& x = program.X();
  // Another client holds Shift+Ctrl+P before the program starts.
  ASSERT_TRUE(x.OccupyKey(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL, x.KeycodeOf(XK_p)));
  x.SetRootPicture(PatternPicture(x.Width(), x.Height()));
  KeepWindowsAway();
  program.Start();

  xcb_window_t warning = 0;
  ASSERT_TRUE(PollUntil([&] {
    for (const auto& w : x.TopLevelWindows())
      if (w.mapped && w.name == "Orbilux  WARNING:") warning = w.id;
    return warning != 0;
  })) << program.Output();
  // Dismiss it as a user would: the pointer over it, Return for its default button.
  for (const auto& w : x.TopLevelWindows())
    if (w.id == warning) x.MoveTo(w.x + w.width / 2, w.y + w.height / 2);
  x.TapKey(XK_Return);
  ASSERT_TRUE(PollUntil([&] {
    for (const auto& w : x.TopLevelWindows())
      if (w.id == warning && w.mapped) return false;
    return true;
  }));
  WaitForHotkeys();

  ShiftCtrl(XK_Return);
  const auto magnified = [&](int wx, int wy) { return PatternAt(315 + wx / 2, 75 + wy / 2); };
  EXPECT_TRUE(PollUntil([&] { return x.PixelAt(240 + 100, 120) == magnified(100, 120); }))
      << program.Output();
  ShiftCtrl(XK_s);
  EXPECT_TRUE(PollUntil([&] {
    return std::filesystem::is_directory(program.Home().Desktop()) &&
           !std::filesystem::is_empty(program.Home().Desktop());
  }));
  EXPECT_TRUE(program.Running());
}

// The pointer put somewhere before the program starts (and the start-up default of a 1280 x 800 screen,
// (600, 260), far from it): the ring switched on before the mouse moves shows at the pointer.
TEST_F(EndToEndOverlays, TheRingSwitchedOnBeforeAnyMotionShowsAtThePointer) {
  auto& x = program.X();
  x.WarpTo(900, 560);
  StartProgram();
  e2e::SwitchRingOn(program);
  EXPECT_TRUE(PollUntil([&] { return RingAroundPointer(900, 560, PatternAt(900, 560)); }))
      << program.Output();
}

// A program moves the pointer (`xdotool mousemove` warps it, which makes no raw motion): the ring goes
// there, a click there draws the click target at the click, and the ring comes back there.
TEST_F(EndToEndOverlays, AfterAWarpTheRingAndAClickAreAtThePointer) {
  StartProgram();
  auto& x = program.X();
  x.MoveTo(500, 400);
  e2e::SwitchRingOn(program);
  x.MoveTo(510, 410);
  ASSERT_TRUE(PollUntil([&] { return RingAroundPointer(510, 410, PatternAt(510, 410)); }))
      << program.Output();
  x.WarpTo(810, 250);
  EXPECT_TRUE(PollUntil([&] { return RingAroundPointer(810, 250, PatternAt(810, 250)); }));
  x.Click();
  EXPECT_TRUE(PollUntil([&] { return TargetAroundPointer(810, 250); })) << program.Output();
  EXPECT_TRUE(PollUntil([&] { return x.PixelAt(510 + 18, 414) == PatternAt(510 + 18, 414); }))
      << "nothing left at the place before the warp";
  x.MoveTo(812, 252);
  EXPECT_TRUE(PollUntil([&] { return RingAroundPointer(812, 252, PatternAt(812, 252)); }));
}
