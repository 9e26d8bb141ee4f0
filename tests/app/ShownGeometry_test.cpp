/*
 * Tests ShownGeometry, which turns a stored window box into the box shown on the main screen, and
 * Fits, which tells whether a stored box would be shown unchanged. OnMainScreen takes the box, the
 * screen's width and height, and the window's minimum width and height; the cases fix which boxes
 * are kept and where the others go. Boxes are compared through Text, which prints them as left,top
 * widthxheight, so a failing case shows both boxes.
 */
#include "app/ShownGeometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using ShownGeometry::Box;

namespace {

// The int32_t extremes, for places and sizes at the ends of the range.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

std::string Text(const Box& b) {
  return std::to_string(b.left) + "," + std::to_string(b.top) + " " + std::to_string(b.width) + "x" +
         std::to_string(b.height);
}

}  // namespace

// The control panel (at least 365 x 168) on a main screen of 1280 x 800.
TEST(ShownGeometry, KeepsWhatCanBeReachedAndBringsTheRestOntoTheMainScreen) {
  // Read from the cases: a box is kept while at least 100 pixels of it lie on the screen across
  // and down. One that runs off the low side goes to 20, 60; one off the high side goes to 915,
  // 632, which is 1280 - 365 and 800 - 168. A size larger than the screen is cut to 1260 x 740,
  // the screen less 20 and 60.
  const struct {
    const char* name;
    Box stored;
    Box shown;
  } cases[] = {
      {"first-start place", {20, 60, 365, 168}, {20, 60, 365, 168}},
      {"dragged partly off, up and left", {-200, -30, 365, 168}, {-200, -30, 365, 168}},
      {"in the bottom-right corner", {915, 632, 365, 168}, {915, 632, 365, 168}},
      {"100 pixels across and down still on", {1180, 700, 365, 168}, {1180, 700, 365, 168}},
      {"100 pixels across on, from the left", {-265, 300, 365, 168}, {-265, 300, 365, 168}},
      {"as large as the screen", {20, 60, 1280, 800}, {20, 60, 1280, 800}},
      {"99 pixels across on", {1181, 300, 365, 168}, {915, 300, 365, 168}},
      {"99 pixels down on", {300, -69, 365, 168}, {300, 60, 365, 168}},
      {"a second monitor to the right", {5000, 5000, 365, 168}, {915, 632, 365, 168}},
      {"a second monitor to the left", {-5000, -5000, 365, 168}, {20, 60, 365, 168}},
      {"wider than the screen", {20, 60, 1281, 168}, {20, 60, 1260, 168}},
      {"huge", {20, 60, 100000, 100000}, {20, 60, 1260, 740}},
      {"huge, far right", {3000, 60, 100000, 400}, {20, 60, 1260, 400}},
      {"32-bit highest", {kMax, kMax, kMax, kMax}, {20, 60, 1260, 740}},
      {"32-bit lowest place", {kMin, kMin, 365, 168}, {20, 60, 365, 168}},
      {"32-bit lowest place, highest size", {kMin, kMin, kMax, kMax}, {20, 60, 1260, 740}},
      {"off the right, highest size", {kMax, 60, kMax, 168}, {20, 60, 1260, 168}},
  };
  for (const auto& c : cases) {
    const Box shown = ShownGeometry::OnMainScreen(c.stored, 1280, 800, 365, 168);
    EXPECT_EQ(Text(shown), Text(c.shown)) << c.name;
    // Fits must agree with OnMainScreen: it is true exactly for the cases whose box comes back
    // unchanged.
    EXPECT_EQ(ShownGeometry::Fits(c.stored, 1280, 800), c.stored == c.shown) << c.name;
  }
}

TEST(ShownGeometry, NeverSmallerThanTheMinimumNorMovedWithoutAScreen) {
  // The minimum size wins over a screen that is too small, and a 0 x 0 screen leaves the box as
  // stored.
  const struct {
    const char* name;
    Box stored;
    int32_t screenWidth, screenHeight;
    Box shown;
  } cases[] = {
      {"a screen smaller than the minimum", {-900, -900, 365, 168}, 300, 150, {20, 60, 365, 168}},
      {"no main screen known", {5000, 5000, 100000, 100000}, 0, 0, {5000, 5000, 100000, 100000}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Text(ShownGeometry::OnMainScreen(c.stored, c.screenWidth, c.screenHeight, 365, 168)),
              Text(c.shown))
        << c.name;
}
