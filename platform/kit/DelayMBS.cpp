#include "platform/kit/DelayMBS.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Application.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace kit {
namespace {

void Sleep(double seconds) {
  // sleep_until against a steady clock: a signal that cuts a sleep short does not shorten the wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}

WaitFunction currentWait = Sleep;

}  // namespace

void DelayMBS(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  // What the program presented goes on the screen before the wait, not after it: other programs then
  // repaint what it uncovered while the program waits (the magnifier waits for exactly that).
  framework::CurrentDesktop().sync();
  currentWait(seconds);
}

WaitFunction ReplaceWait(WaitFunction wait) {
  const WaitFunction previous = currentWait;
  currentWait = wait ? wait : Sleep;
  return previous;
}

}  // namespace kit
