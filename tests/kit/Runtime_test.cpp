// The runtime holds the process-wide state of the framework and the kit: what one runtime was given
// (listeners, wait, clock) never reaches the next.
#include "platform/framework/Runtime.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Date.h"
#include "platform/kit/CarbonMonitorEventsMBS.h"
#include "platform/kit/DelayMBS.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

// A kit monitor that counts pointer moves. Its Listen, inherited from the base, is called inside
// the first runtime only.
class CountingMonitor : public kit::CarbonMonitorEventsMBS {
 public:
  int moves = 0;
  // Each move is counted and answered true; the count shows whether a runtime still delivers
  // events to this monitor.
  bool Event_MouseMoved(float, float, int32_t, float, float) override {
    ++moves;
    return true;
  }
};

TEST(RuntimeTest, WaitClockAndListenersLastAsLongAsTheRuntime) {
  testing_support::EnsureQtApp();
  desktop::VirtualDesktop desk({100, 100});
  CountingMonitor monitor;
  std::vector<double> waits;
  {
    framework::Runtime runtime(desk);
    runtime.SetWait([&](double seconds) { waits.push_back(seconds); });
    // 400 days after the epoch falls early in 1971, so a Date year of 1971 shows the runtime's
    // clock is in use.
    runtime.SetClock([] { return std::chrono::system_clock::from_time_t(0) + std::chrono::hours(24 * 400); });
    ASSERT_TRUE(monitor.Listen());
    desk.movePointer(10, 10);
    kit::DelayMBS(30);
    EXPECT_EQ(framework::Date().Year(), 1971);
  }
  EXPECT_EQ(monitor.moves, 1);
  // The first runtime's wait received exactly the 30 seconds passed to DelayMBS.
  EXPECT_EQ(waits, std::vector<double>{30});

  framework::Runtime next(desk);
  desk.movePointer(20, 20);
  EXPECT_EQ(monitor.moves, 1) << "a monitor of the runtime before hears nothing";
  // With the first runtime gone, the next one waits for real. At least 20 ms pass, and the old
  // wait gets no second call.
  const auto before = std::chrono::steady_clock::now();
  kit::DelayMBS(0.02);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20)) << "the real wait";
  EXPECT_EQ(waits.size(), 1u);
  EXPECT_NE(framework::Date().Year(), 1971) << "the system's clock";
}

}  // namespace
