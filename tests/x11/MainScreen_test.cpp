#include "platform/desktop/x11/MainScreen.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

TEST(MainScreenTest, IsThePrimaryMonitorElseTheOneAtTheOriginElseTheRoot) {
  const Monitor left{{0, 0, 1920, 1080}, false};
  const Monitor right{{1920, 0, 1280, 1024}, false};
  const Monitor rightPrimary{{1920, 0, 1280, 1024}, true};
  const Monitor below{{0, 1080, 800, 600}, false};
  const Monitor empty{{0, 0, 0, 0}, true};
  const struct {
    std::vector<Monitor> monitors;
    ScreenRect want;
  } cases[] = {
      {{left, rightPrimary}, {1920, 0, 1280, 1024}},
      {{right, left}, {0, 0, 1920, 1080}},
      {{right, below}, {1920, 0, 1280, 1024}},
      {{empty, right}, {1920, 0, 1280, 1024}},  // a monitor of no size is none
      {{}, {0, 0, 3200, 1080}},
  };
  for (const auto& c : cases) EXPECT_EQ(PickMainScreen(c.monitors, 3200, 1080).area, c.want);
}

// The numbers are Qt 6's own on a 2880 x 1800 Xvfb at each Xft.dpi: the size of its screen, and where its
// xcb plug-in put a window it was asked to place at (101, 33), 201 x 151, as xwininfo read it back. The
// overlays must land on the same device pixels as Qt's windows, and the screen be as large as Qt's.
TEST(MainScreenTest, AtAScaleLogicalPixelsBecomeDevicePixelsAsQtPlacesItsWindows) {
  const struct {
    double scale;  // Xft.dpi / 96
    ScreenSize size;
    ScreenRect window;
  } cases[] = {
      {1, {2880, 1800}, {101, 33, 201, 151}},   {1.25, {2304, 1440}, {126, 41, 251, 189}},
      {1.5, {1920, 1200}, {152, 50, 302, 227}}, {1.75, {1646, 1029}, {177, 58, 352, 264}},
      {2, {1440, 900}, {202, 66, 402, 302}},    {2.25, {1280, 800}, {227, 74, 452, 340}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    const MainScreen alone{{0, 0, 2880, 1800}, {c.scale}};
    EXPECT_EQ(alone.size().width, c.size.width);
    EXPECT_EQ(alone.size().height, c.size.height);
    EXPECT_EQ(alone.toRoot({101, 33, 201, 151}), c.window);
    // Beside another monitor the main screen's origin moves everything by device pixels.
    const MainScreen right{{1920, 0, 2880, 1800}, {c.scale}};
    EXPECT_EQ(right.toRoot({101, 33, 201, 151}),
              (ScreenRect{1920 + c.window.left, c.window.top, c.window.width, c.window.height}));
    // A pointer at a device pixel is where that pixel lies in logical pixels, not rounded.
    EXPECT_DOUBLE_EQ(right.xFromRoot(1920 + 303), 303 / c.scale);
    EXPECT_DOUBLE_EQ(right.yFromRoot(-3), -3 / c.scale);
  }
}

}  // namespace
}  // namespace desktop
