// The framework's date: the local date and time by the runtime's clock.
#include "platform/framework/Date.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

TEST(DateTest, GivesTheLocalDateAndTimeOfTheClock) {
  testing_support::EnsureQtApp();
  std::tm local{};
  local.tm_year = 2011 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 7;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 2;
  local.tm_isdst = -1;
  const auto moment =
      std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(999);
  desktop::VirtualDesktop desk({10, 10});
  framework::Runtime runtime(desk);
  runtime.SetClock([&] { return moment; });
  const framework::Date date;
  EXPECT_EQ(date.Year(), 2011);
  EXPECT_EQ(date.Month(), 3);
  EXPECT_EQ(date.Day(), 7);
  EXPECT_EQ(date.Hour(), 9);
  EXPECT_EQ(date.Minute(), 5);
  EXPECT_EQ(date.Second(), 2);
}
