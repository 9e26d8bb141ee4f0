// The runtime holds the process-wide state of the framework and the kit: what one runtime was given
// (listeners, wait, clock, fetch second) never reaches the next.
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Date.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

// Listens to the pointer the way every watcher of the kit does: through the runtime's fan-out.
class CountingListener : public desktop::PointerListener {
 public:
  int moves = 0;
  bool Listen() {
    framework::PointerListeners().Add(this);
    return framework::CurrentDesktop().startPointerMonitor(&framework::PointerFanOut());
  }
  void pointerMoved(double, double, bool) override { ++moves; }
  void buttonReleased(double, double, int) override {}
};

TEST(RuntimeTest, WaitClockFetchSecondAndListenersLastAsLongAsTheRuntime) {
  testing_support::EnsureQtApp();
  desktop::VirtualDesktop desk({100, 100});
  CountingListener listener;
  std::vector<double> waits;
  {
    framework::Runtime runtime(desk);
    runtime.SetWait([&](double seconds) { waits.push_back(seconds); });
    runtime.SetClock([] { return std::chrono::system_clock::from_time_t(0) + std::chrono::hours(24 * 400); });
    runtime.SetFetchSecond(std::chrono::milliseconds(20));
    EXPECT_EQ(framework::RuntimeFetchSecond(), std::chrono::milliseconds(20));
    ASSERT_TRUE(listener.Listen());
    desk.movePointer(10, 10);
    framework::RuntimeWait(30);
    EXPECT_EQ(framework::Date().Year(), 1971);
  }
  EXPECT_EQ(listener.moves, 1);
  EXPECT_EQ(waits, std::vector<double>{30});

  framework::Runtime next(desk);
  desk.movePointer(20, 20);
  EXPECT_EQ(listener.moves, 1) << "a listener of the runtime before hears nothing";
  const auto before = std::chrono::steady_clock::now();
  framework::RuntimeWait(0.02);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20)) << "the real wait";
  EXPECT_EQ(waits.size(), 1u);
  EXPECT_NE(framework::Date().Year(), 1971) << "the system's clock";
  EXPECT_EQ(framework::RuntimeFetchSecond(), std::chrono::seconds(1)) << "a real second";
}

}  // namespace
