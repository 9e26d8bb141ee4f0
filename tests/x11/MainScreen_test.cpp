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

}  // namespace
}  // namespace desktop
