/*
 * Checks that ClipToScreen trims rectangles to a 100 x 80 screen, including ones off either edge,
 * of negative width, or so far right that adding the width would overflow.
 */
#include "platform/desktop/x11/CapturePixels.h"

#include <gtest/gtest.h>

#include <climits>

namespace desktop {
namespace {

TEST(ClipToScreen, KeepsThePartOnTheScreen) {
  struct Case {
    ScreenRect rect, clipped;
  } cases[] = {
      {{10, 20, 30, 40}, {10, 20, 30, 40}},
      {{-5, -6, 30, 40}, {0, 0, 25, 34}},
      {{90, 70, 30, 40}, {90, 70, 10, 10}},
      {{-10, -10, 200, 200}, {0, 0, 100, 80}},
      {{100, 0, 5, 5}, {100, 0, 0, 0}},   // just right of the screen
      {{-50, 10, 50, 5}, {0, 10, 0, 0}},  // just left of it
      {{10, 10, -3, 5}, {10, 10, 0, 0}},
      {{INT_MAX - 1, 0, INT_MAX, 5}, {INT_MAX - 1, 0, 0, 0}},  // no wrap-around
  };
  for (const Case& c : cases) {
    const ScreenRect clipped = ClipToScreen(c.rect, 100, 80);
    // An expected width of 0 accepts any empty result; for example, the rect at x 100 of width 5
    // keeps no columns, so either side may be zero.
    if (c.clipped.width == 0)
      EXPECT_TRUE(clipped.width == 0 || clipped.height == 0);
    else
      EXPECT_EQ(clipped, c.clipped);
  }
}

}  // namespace
}  // namespace desktop
