#pragma once

namespace framework {

// A date and time of day in the local time zone. Made with no arguments it holds the current moment by
// the runtime's clock, whole seconds.
class Date {
 public:
  Date();

  int Year() const { return year_; }
  int Month() const { return month_; }  // 1 to 12
  int Day() const { return day_; }      // 1 to 31
  int Hour() const { return hour_; }    // 0 to 23
  int Minute() const { return minute_; }
  int Second() const { return second_; }

 private:
  int year_ = 0;
  int month_ = 0;
  int day_ = 0;
  int hour_ = 0;
  int minute_ = 0;
  int second_ = 0;
};

}  // namespace framework
