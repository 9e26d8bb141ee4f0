// The kit on a screen at a scale: overlays placed and sized in logical pixels draw every device pixel,
// and screenshots read the device pixels of a logical rectangle.
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "platform/framework/Picture.h"
#include "platform/kit/CGContextMBS.h"
#include "platform/kit/CGFunctions.h"
#include "platform/kit/OverlayWindowMBS.h"
#include "platform/kit/ScreenshotRectMBS.h"
#include "tests/support/CoordinatePattern.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <memory>
#include <numbers>

namespace {

using kit::CGContextMBS;
using testing_support::PatternAt;

// The ring the program draws for the pointer: a circle of radius 17.5 with a 5-unit stroke.
void StrokeRing(CGContextMBS& context) {
  context.SetRGBStrokeColor(0, 0, 0, 1);
  context.SetLineWidth(5);
  context.BeginPath();
  context.MoveToPoint(48, 50.5f);
  context.AddArc(30.5f, 50.5f, 17.5f, 0, 2 * std::numbers::pi_v<float>, false);
  context.StrokePath();
}

// The pixels of a row that the stroke covers more than half, counted.
int CoveredIn(const QImage& picture, int row) {
  int n = 0;
  for (int x = 0; x < picture.width(); ++x) n += qAlpha(picture.pixel(x, row)) > 127;
  return n;
}

TEST(DeviceResolution, AtScaleTwoTheContextDrawsEveryDevicePixelNotADoubledPicture) {
  testing_support::EnsureQtApp();
  CGContextMBS one(100, 100);
  CGContextMBS two(100, 100, desktop::DeviceScale{2});
  StrokeRing(one);
  StrokeRing(two);
  const QImage& small = one.Picture();
  const QImage& large = two.Picture();
  ASSERT_EQ(small.size(), QSize(100, 100));
  ASSERT_EQ(large.size(), QSize(200, 200));

  // The row through the centre crosses the stroke twice: 2 x 5 pixels at scale 1, 2 x 10 at scale 2.
  EXPECT_EQ(CoveredIn(small, 49), 10);
  EXPECT_EQ(CoveredIn(large, 98), 20) << "lines twice as wide";

  // The same shape: each 2 x 2 block of the large picture averages to the small picture's pixel...
  int sharpBlocks = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const int a[] = {qAlpha(large.pixel(2 * x, 2 * y)), qAlpha(large.pixel(2 * x + 1, 2 * y)),
                       qAlpha(large.pixel(2 * x, 2 * y + 1)), qAlpha(large.pixel(2 * x + 1, 2 * y + 1))};
      const int mean = (a[0] + a[1] + a[2] + a[3] + 2) / 4;
      ASSERT_LE(std::abs(mean - qAlpha(small.pixel(x, y))), 48) << x << "," << y;
      // ... but the edges are drawn finer than a doubled picture's 2 x 2 blocks.
      sharpBlocks += a[0] != a[1] || a[0] != a[2] || a[0] != a[3];
    }
  EXPECT_GT(sharpBlocks, 150);
}

// What a window at a scale puts on the screen, and what a screenshot of a logical rectangle reads there.
class ScaledDesktopTest : public ::testing::TestWithParam<double> {
 protected:
  ScaledDesktopTest() : desk({400, 300}, GetParam()) {
    testing_support::EnsureQtApp();
    desk.setScreenPicture(
        testing_support::PatternPicture(desk.scale().toDevice(400), desk.scale().toDevice(300)));
    runtime = std::make_unique<framework::Runtime>(desk);
  }
  ~ScaledDesktopTest() override { runtime.reset(); }

  desktop::VirtualDesktop desk;
  std::unique_ptr<framework::Runtime> runtime;
};

TEST_P(ScaledDesktopTest, ScreenshotsReadTheDevicePixelsOfALogicalRectangle) {
  const double scale = GetParam();
  // (10, 20, 30, 40) covers device pixels from the rounded left and top, as many as the rounded size.
  const struct {
    double scale;
    int left, top, width, height;
  } want[] = {{1, 10, 20, 30, 40}, {1.5, 15, 30, 45, 60}, {2, 20, 40, 60, 80}};
  for (const auto& w : want) {
    if (w.scale != scale) continue;
    const auto shot = kit::ScreenshotRectMBS(10, 20, 30, 40);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 30);
    EXPECT_EQ(shot->Height(), 40);
    EXPECT_EQ(shot->Scale().factor, scale);
    ASSERT_EQ(shot->Pixels().size(), QSize(w.width, w.height));
    EXPECT_EQ(shot->Pixels().pixel(0, 0), PatternAt(w.left, w.top));
    EXPECT_EQ(shot->Pixels().pixel(w.width - 1, w.height - 1),
              PatternAt(w.left + w.width - 1, w.top + w.height - 1));
  }
  // Off the screen, still the size asked for, transparent.
  const auto off = kit::ScreenshotRectMBS(390, 290, 20, 20);
  ASSERT_TRUE(off);
  EXPECT_EQ(off->Width(), 20);
  EXPECT_EQ(off->Pixels().size(), QSize(desk.scale().toDevice(20), desk.scale().toDevice(20)));
  EXPECT_EQ(qAlpha(off->Pixels().pixel(off->Pixels().width() - 1, off->Pixels().height() - 1)), 0);
}

TEST_P(ScaledDesktopTest, AWindowCoversTheDevicePixelsOfItsLogicalPlace) {
  const double scale = GetParam();
  auto window = framework::New<kit::OverlayWindowMBS>();
  ASSERT_EQ(window->Create(100, 60, 40, 30), kit::OverlayWindowMBS::kNoError);
  window->Show();
  auto context = window->Context();
  context->SetRGBFillColor(0, 0, 0, 1);
  context->FillRect(kit::CGMakeRectMBS(0, 0, 40, 30));
  context->Flush();
  ASSERT_EQ(desk.openOverlays().size(), 1u);
  EXPECT_EQ(desk.openOverlays()[0]->geometry(), (desktop::ScreenRect{100, 60, 40, 30}));
  const int left = static_cast<int>(100 * scale), top = static_cast<int>(60 * scale);
  const int right = left + static_cast<int>(40 * scale), bottom = top + static_cast<int>(30 * scale);
  EXPECT_EQ(context->Picture().size(), QSize(right - left, bottom - top));
  const QImage screen = desk.composedScreen();
  EXPECT_EQ(screen.pixel(left, top), 0xFF000000u);
  EXPECT_EQ(screen.pixel(right - 1, bottom - 1), 0xFF000000u);
  EXPECT_EQ(screen.pixel(left - 1, top), PatternAt(left - 1, top));
  EXPECT_EQ(screen.pixel(right, bottom - 1), PatternAt(right, bottom - 1));
  // The pointer, in logical positions, reaches the window on its drawn pixels and passes beside it.
  EXPECT_TRUE(desk.openOverlays()[0]->takesInputAt(139.5, 89.5));
  EXPECT_FALSE(desk.openOverlays()[0]->takesInputAt(140.5, 89.5));
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledDesktopTest, ::testing::Values(1.0, 1.5, 2.0));

}  // namespace
