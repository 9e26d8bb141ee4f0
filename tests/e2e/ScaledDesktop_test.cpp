// The real program on a desktop at scale 2 (Xft.dpi 192 on a 2880 x 1800 screen, a 4K laptop's setting):
// its overlays are measured in points, as its windows are, and drawn and read at the screen's device
// pixels. Everything here is read from the screen in device pixels.
#include "tests/e2e/ProgramOnScreen.h"
#include "tests/e2e/RunningProgram.h"
#include "tests/support/CoordinatePattern.h"
#include "tests/support/PollUntil.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <string>

using e2e::RunningProgram;
using testing_support::PatternAt;
using testing_support::PatternPicture;
using testing_support::PollUntil;

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kTargetBlue = 0xFF000064;
constexpr int kScale = 2;

// How many of the picture's 2 x 2 blocks hold pixels that differ, in the way of counting blocks that
// finds the fewest: none in a picture drawn at half the size and doubled, many along the edges of one
// drawn for every device pixel.
int BlocksWithFinerDetail(const QImage& picture) {
  int fewest = picture.width() * picture.height();
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      int found = 0;
      for (int y = dy; y + 1 < picture.height(); y += 2)
        for (int x = dx; x + 1 < picture.width(); x += 2) {
          const QRgb p = picture.pixel(x, y);
          found += picture.pixel(x + 1, y) != p || picture.pixel(x, y + 1) != p ||
                   picture.pixel(x + 1, y + 1) != p;
        }
      fewest = std::min(fewest, found);
    }
  return fewest;
}

// A run of black pixels along a row from x, and its length.
int BlackRunFrom(const QImage& shot, int x, int y) {
  while (x < shot.width() && shot.pixel(x, y) != kBlack) ++x;
  int length = 0;
  while (x + length < shot.width() && shot.pixel(x + length, y) == kBlack) ++length;
  return length;
}

class EndToEndScaledDesktop : public ::testing::Test {
 protected:
  void StartProgram() {
    auto& x = program.X();
    x.SetRootPicture(PatternPicture(x.Width(), x.Height()));
    program.SetXftDpi(192);
    program.KeepWindowsAway();  // magnifier size 300, no control panel, no update check
    program.Start();
    ASSERT_TRUE(PollUntil([&] {
      return x.GrabbedElsewhere({XK_Shift_L, XK_Control_L, XK_s});
    })) << program.Output();
  }

  void ShiftCtrl(uint32_t key) { program.X().KeyChord({XK_Shift_L, XK_Control_L, key}); }

  RunningProgram program{2880, 1800};
};

}  // namespace

TEST_F(EndToEndScaledDesktop, TheRingIsTwiceAsLargeAtThePointerAndDrawnForEveryDevicePixel) {
  StartProgram();
  auto& x = program.X();
  x.MoveTo(1100, 700);
  e2e::SwitchRingOn(program, kScale);
  // The pointer at device (1020, 840) is at point (510, 420): the ring's window lies at point (480, 392),
  // device (960, 784), 200 x 200; its circle is about window point (30.5, 31.5), device (1021, 847).
  x.MoveTo(1020, 840);
  ASSERT_TRUE(PollUntil([&] {
    const auto window = e2e::RingWindow(program, kScale);
    return window && x.WindowIsAt(window->id, 960, 784);
  })) << program.Output();
  ASSERT_TRUE(PollUntil([&] {
    return x.PixelAt(1021 + 35, 847) == kBlack && x.PixelAt(1021, 847 - 35) == kBlack;
  })) << "the ring's circle, of radius 35 device pixels";
  const QImage ring = x.Screenshot(960, 784, 200, 200);
  EXPECT_EQ(ring.pixel(60, 56), PatternAt(1020, 840)) << "the pointer's own pixel shows through";
  // Across the circle's middle row: the stroke on either side, 5 points wide, so 10 device pixels and the
  // anti-aliased edge pixels; between them the clear middle, 30 device pixels across.
  const int right = BlackRunFrom(ring, 61, 63), left = BlackRunFrom(ring, 0, 63);
  EXPECT_GE(right, 10);
  EXPECT_LE(right, 12);
  EXPECT_EQ(left, right);
  EXPECT_EQ(ring.pixel(61 - 28, 63), PatternAt(960 + 61 - 28, 784 + 63));
  EXPECT_EQ(ring.pixel(61 + 27, 63), PatternAt(960 + 61 + 27, 784 + 63));
  EXPECT_GT(BlocksWithFinerDetail(ring), 40) << "a curve drawn at the screen's resolution, not doubled";

  // A click shows the target, twice as large: its circle of radius 25 points about window point (31, 31).
  x.Click();
  EXPECT_TRUE(PollUntil([&] {
    return x.PixelAt(960 + 62 + 50, 784 + 62) == kTargetBlue &&
           x.PixelAt(960 + 62 - 50, 784 + 62) == kTargetBlue;
  })) << program.Output();
}

TEST_F(EndToEndScaledDesktop, TheLensShowsTheDevicePixelsBeneathEnlargedTwoTimesAndSavesThem) {
  StartProgram();
  auto& x = program.X();
  x.MoveTo(100, 1700);
  ShiftCtrl(XK_Return);
  // The screen is 1440 x 900 points: the window's top-left at point (320, 50), device (640, 100), 1600 x
  // 1600; the 300-point lens is 600 device pixels across and shows the 300 x 300 device pixels from
  // (790, 250) enlarged two times.
  QPoint mismatch;
  const auto lensShownAt = [&](int left, int top) {
    return PollUntil([&] {
      mismatch = e2e::MagnifierMismatch(program, left, top, 600, PatternAt, kScale);
      return mismatch == QPoint(-1, -1);
    });
  };
  ASSERT_TRUE(lensShownAt(640, 100)) << "lens pixel " << mismatch.x() << "," << mismatch.y() << "\n"
                                     << program.Output();
  EXPECT_EQ(x.PixelAt(640 + 150, 100 + 150), PatternAt(790 + 75, 250 + 75));
  EXPECT_EQ(e2e::MagnifierDiameterOnScreen(program, 640, 100, kScale), 600);
  const auto window = e2e::MagnifierWindow(program, kScale);
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(window->x, 640);
  EXPECT_EQ(window->y, 100);
  // The rim, 10 points: 20 device pixels of black across its top.
  const QImage top = x.Screenshot(640 + 300, 100, 1, 30);
  int rim = 0;
  while (rim < 30 && qGray(top.pixel(0, rim)) < 8) ++rim;
  EXPECT_EQ(rim, 20);

  // Dragged by single device pixels, half a point each, 40 to the right and 20 down, the lens keeps up
  // with the pointer and captures again where it is let go.
  x.MoveTo(940, 400);
  x.Button(1, true);
  for (int step = 1; step <= 40; ++step) x.MoveTo(940 + step, 400 + step / 2);
  x.Button(1, false);
  ASSERT_TRUE(lensShownAt(680, 120)) << "lens pixel " << mismatch.x() << "," << mismatch.y()
                                     << " after the drag\n"
                                     << program.Output();

  ShiftCtrl(XK_s);
  std::filesystem::path saved;
  ASSERT_TRUE(PollUntil([&] {
    const auto jpegs = e2e::JpegsOnDesktop(program);
    if (!jpegs.empty()) saved = jpegs.back();
    return !saved.empty();
  }));
  QImage image;
  ASSERT_TRUE(PollUntil([&] { return image.load(QString::fromStdString(saved.string())); }));
  ASSERT_EQ(image.size(), QSize(600, 600)) << "the lens's device pixels";
  for (auto [wx, wy] : {std::pair{300, 300}, {201, 240}, {400, 401}, {150, 420}}) {
    const QColor got(image.pixel(wx, wy)), want(QRgb(PatternAt(830 + wx / 2, 270 + wy / 2)));
    EXPECT_NEAR(got.red(), want.red(), 12) << wx << "," << wy;
    EXPECT_NEAR(got.green(), want.green(), 12) << wx << "," << wy;
    EXPECT_NEAR(got.blue(), want.blue(), 12) << wx << "," << wy;
  }
}

TEST_F(EndToEndScaledDesktop, TheTrayIconIsDrawnForItsDevicePixels) {
  StartProgram();
  const e2e::Window icon = e2e::WaitForStatusIcon(program);
  const int side = std::min(icon.width, icon.height);
  const QImage shown = program.X().Screenshot(icon.x + (icon.width - side) / 2, icon.y, side, side);
  EXPECT_GT(BlocksWithFinerDetail(shown), side * side / 4 / 10)
      << "letters drawn at " << side << " x " << side << " device pixels, not at half that and doubled";
}
