// The runtime holds the process-wide state: the wait, the clock and the fetch's second one runtime was
// given never reach the next.
#include "platform/framework/Runtime.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Date.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

TEST(RuntimeTest, WaitClockAndFetchSecondLastAsLongAsTheRuntime) {
  testing_support::EnsureQtApp();
  desktop::VirtualDesktop desk({100, 100});
  std::vector<double> waits;
  {
    framework::Runtime runtime(desk);
    runtime.SetWait([&](double seconds) { waits.push_back(seconds); });
    // 400 days after the epoch falls in February 1971, so Year() reading 1971 shows that Date
    // takes its time from this clock.
    runtime.SetClock([] { return std::chrono::system_clock::from_time_t(0) + std::chrono::hours(24 * 400); });
    runtime.SetFetchSecond(std::chrono::milliseconds(20));
    EXPECT_EQ(framework::RuntimeFetchSecond(), std::chrono::milliseconds(20));
    framework::RuntimeWait(30);
    EXPECT_EQ(framework::Date().Year(), 1971);
  }
  // Only the one wait made inside the first runtime was recorded, and its handler went with that
  // runtime.
  EXPECT_EQ(waits, std::vector<double>{30});

  // A second runtime on the same desktop starts with the defaults: a real sleep, the system clock
  // and a fetch second of one real second.
  framework::Runtime next(desk);
  const auto before = std::chrono::steady_clock::now();
  framework::RuntimeWait(0.02);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20)) << "the real wait";
  // The handler set on the first runtime got nothing from this wait.
  EXPECT_EQ(waits.size(), 1u);
  EXPECT_NE(framework::Date().Year(), 1971) << "the system's clock";
  EXPECT_EQ(framework::RuntimeFetchSecond(), std::chrono::seconds(1)) << "a real second";
}

}  // namespace
