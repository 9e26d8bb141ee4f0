#include "platform/kit/DelayMBS.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace kit {

void DelayMBS(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  // sleep_until against a steady clock: a signal that cuts a sleep short does not shorten the wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}

}  // namespace kit
