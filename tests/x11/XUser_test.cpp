// The X client the X11 and end-to-end tests and the benchmarks play the user with.
#include "tests/support/XUser.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(XUserTest, WithoutAWindowManagerTheRootsChildIsTheWindow) {
  testing_support::XvfbServer xvfb{640, 480};
  testing_support::XUser user;
  const xcb_window_t window = user.CreateWindow(30, 40, 50, 60, 0x112233);
  const auto all = user.TopLevelWindows();
  const auto it = std::find_if(all.begin(), all.end(), [&](const auto& w) { return w.id == window; });
  ASSERT_NE(it, all.end());
  EXPECT_EQ(it->frame, window);
  EXPECT_TRUE(it->mapped);
  EXPECT_EQ(it->x, 30);
  EXPECT_EQ(it->y, 40);
  EXPECT_EQ(it->width, 50);
  EXPECT_TRUE(user.WindowIsAt(window, 30, 40));
  EXPECT_EQ(user.PixelAt(31, 41), 0xFF112233u);
}

}  // namespace
