// The whole program on a virtual desktop at a scale: it measures the screen, the pointer and its overlays
// in logical pixels, and the screen shows them, and the magnifier reads and enlarges, in device pixels.
#include "app/Orbilux.h"
#include "app/mCodeBaseGlv.h"
#include "overlays/MagnifyOverlay.h"
#include "overlays/cZevMouseOverlay.h"
#include "overlays/mCodeBaseStdOverlays.h"
#include "platform/framework/Picture.h"
#include "tests/overlays/ScreenProbe.h"
#include "tests/support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <filesystem>
#include <string>

using overlay_tests::Distance;
using overlay_tests::OnlyShownOverlay;
using testing_support::PatternAt;

namespace {

constexpr QRgb kBlack = 0xFF000000;

// The same program on the same 1440 x 900 logical screen at each scale; the device numbers are worked
// out by hand: a logical length times the scale, rounded halves up, each on its own.
struct AtScale {
  double scale;
  int deviceWidth, deviceHeight;  // the screen
  int lensLeft, lensTop;          // the magnifier window's (320, 50), in device pixels
  int shotLeft, shotTop;          // the capture's (395, 125), 150 x 150, in device pixels
  int lens;                       // the size-300 disc, in device pixels
};

const AtScale kScales[] = {
    {1, 1440, 900, 320, 50, 395, 125, 300},
    {1.5, 2160, 1350, 480, 75, 593, 188, 450},  // 592.5 and 187.5 round up
    {2, 2880, 1800, 640, 100, 790, 250, 600},
};

class DesktopScaleTest : public testing_support::ProgramFixture {
 protected:
  void StartAt(const AtScale& s) {
    app = nullptr;
    UseScreen(1440, 900, s.scale);
    desk->setScreenPicture(testing_support::PatternPicture(s.deviceWidth, s.deviceHeight));
    ASSERT_TRUE(Start());
  }

  // The lens on the screen, in device pixels: inside the disc the captured device pixels enlarged two
  // times, on its rim a black ring 10 logical pixels wide, beyond it the screen. Answers the first pixel
  // that is wrong, or "".
  std::string LensProblem(const AtScale& s) const {
    const QImage screen = desk->composedScreen();
    const double r = s.lens / 2.0, rim = 10 * s.scale;
    for (int dy = 0; dy < s.lens + 20; dy += 3) {
      for (int dx = 0; dx < s.lens + 20; dx += 3) {
        const int x = s.lensLeft + dx, y = s.lensTop + dy;
        const double d = Distance(dx, dy, r, r);
        QRgb want;
        if (d <= r - rim - 1)
          want = PatternAt(s.shotLeft + dx / 2, s.shotTop + dy / 2);
        else if (d >= r - rim + 1 && d <= r - 1)
          want = kBlack;
        else if (d >= r + 1)
          want = PatternAt(x, y);
        else
          continue;
        if (screen.pixel(x, y) != want)
          return "device pixel " + std::to_string(dx) + "," + std::to_string(dy) + " of the lens";
      }
    }
    return "";
  }
};

}  // namespace

TEST_F(DesktopScaleTest, TheMagnifierEnlargesTheDevicePixelsBeneathItTwoTimesAndSavesThem) {
  for (const AtScale& s : kScales) {
    SCOPED_TRACE(s.scale);
    StartAt(s);
    EXPECT_EQ(mCodeBaseGlv::pMainScreenWidth, 1440) << "the screen in logical pixels";
    EXPECT_EQ(mCodeBaseGlv::pMainScreenHeight, 900);
    ASSERT_EQ(mCodeBaseGlv::pZoomSize, 300);

    mCodeBaseStd::sZoomSetup();
    const desktop::VirtualOverlay* lens = OnlyShownOverlay(*desk);
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->geometry(), (desktop::ScreenRect{320, 50, 800, 800}));
    const int window = static_cast<int>(800 * s.scale);
    EXPECT_EQ(lens->picture().size(), QSize(window, window));
    EXPECT_EQ(LensProblem(s), "");

    ASSERT_TRUE(app->pPicture);
    EXPECT_EQ(app->pPicture->Width(), 300);
    EXPECT_EQ(app->pPicture->Pixels().size(), QSize(s.lens, s.lens));

    mCodeBaseStd::sSavePicture();
    std::filesystem::path saved;
    for (const auto& entry : std::filesystem::directory_iterator(home.Desktop())) saved = entry.path();
    QImage jpeg;
    ASSERT_TRUE(jpeg.load(QString::fromStdString(saved.string())));
    std::filesystem::remove(saved);
    ASSERT_EQ(jpeg.size(), QSize(s.lens, s.lens)) << "the lens's device pixels";
    for (const int at : {s.lens / 2 - 20, s.lens / 2 + 31}) {
      const QColor got(jpeg.pixel(at, at)), want(QRgb(PatternAt(s.shotLeft + at / 2, s.shotTop + at / 2)));
      EXPECT_NEAR(got.red(), want.red(), 12) << at;
      EXPECT_NEAR(got.green(), want.green(), 12) << at;
    }
    mCodeBaseStd::sZoomSetup();
  }
}

TEST_F(DesktopScaleTest, TheRingStandsAtThePointerInLogicalPixelsAndIsDrawnAtDeviceResolution) {
  // The pointer at logical (500.5, 400.25): the monitor's position is (500, 400), the ring's window lies at
  // (470, 372), 100 x 100, and its circle, radius 17.5 with a 5-pixel stroke, about window (30.5, 31.5).
  for (const AtScale& s : kScales) {
    SCOPED_TRACE(s.scale);
    StartAt(s);
    mCodeBaseStd::sMouseDazuvozShow();
    desk->movePointer(500.5, 400.25);
    EXPECT_EQ(app->pMouseX, 500);
    EXPECT_EQ(app->pMouseY, 400);
    const desktop::VirtualOverlay* ring = OnlyShownOverlay(*desk);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->geometry(), (desktop::ScreenRect{470, 372, 100, 100}));
    const int side = static_cast<int>(std::lround(100 * s.scale));
    ASSERT_EQ(ring->picture().size(), QSize(side, side));

    // On the screen: every device pixel wholly on the stroke is black, and every one well off it the
    // screen beneath; so the stroke is 5 logical pixels wide, 10 device pixels at scale 2.
    const QImage screen = desk->composedScreen();
    const double left = std::floor(470 * s.scale + 0.5), top = std::floor(372 * s.scale + 0.5);
    const double cx = left + 30.5 * s.scale, cy = top + 31.5 * s.scale;
    const double inner = 15 * s.scale, outer = 20 * s.scale;
    for (int y = static_cast<int>(top); y < top + side; ++y)
      for (int x = static_cast<int>(left); x < left + side; ++x) {
        const double d = Distance(x, y, cx, cy);
        if (d >= inner + 1 && d <= outer - 1) {
          ASSERT_EQ(screen.pixel(x, y), kBlack) << x << "," << y;
        } else if (d < inner - 1 || d > outer + 1) {
          ASSERT_EQ(screen.pixel(x, y), PatternAt(x, y)) << x << "," << y;
        }
      }

    // A click at the pointer goes through the ring's clear middle to the window beneath.
    desk->pressButton(500.5, 400.25);
    desk->releaseButton(500.5, 400.25);
    EXPECT_EQ(desk->clicksBeneath().size(), 1u);
    mCodeBaseStd::sMouseDazuvozShow();
  }
}

// At scale 2 the pointer moves by half a point for each device pixel: the magnifier dragged that way
// keeps up with it, right and down as well as left and up, and captures where it is let go.
TEST_F(DesktopScaleTest, TheMagnifierDraggedByHalfPointsKeepsUpWithThePointer) {
  const AtScale& s = kScales[2];
  StartAt(s);
  mCodeBaseStd::sZoomSetup();
  desk->pressButton(470, 200);
  for (double step = 0.5; step <= 40; step += 0.5) desk->movePointer(470 + step, 200 + step / 2);
  EXPECT_EQ(app->myMagnifyOverlay->Left(), 360);
  EXPECT_EQ(app->myMagnifyOverlay->Top(), 70);
  for (double step = 0.5; step <= 40; step += 0.5) desk->movePointer(510 - step, 220 - step);
  EXPECT_EQ(app->myMagnifyOverlay->Left(), 320);
  EXPECT_EQ(app->myMagnifyOverlay->Top(), 30);
  desk->releaseButton(470, 180);
  EXPECT_EQ(LensProblem({2, 2880, 1800, 640, 60, 790, 210, 600}), "") << "captured at the new place";
}
