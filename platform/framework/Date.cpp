#include "platform/framework/Date.h"

#include "platform/framework/Application.h"

#include <ctime>

namespace framework {

Date::Date() {
  const auto now = RuntimeNow();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r rather than localtime: the result must not live in a buffer shared with other callers.
  if (!localtime_r(&seconds, &local)) return;
  year_ = local.tm_year + 1900;
  month_ = local.tm_mon + 1;
  day_ = local.tm_mday;
  hour_ = local.tm_hour;
  minute_ = local.tm_min;
  // A leap second reads as the last ordinary second of its minute.
  second_ = local.tm_sec > 59 ? 59 : local.tm_sec;
}

}  // namespace framework
