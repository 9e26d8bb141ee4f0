#include "tests/support/PollUntil.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <thread>

namespace testing_support {

bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  if (!QCoreApplication::instance()) {
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Waiting for events rather than spinning: on a loaded machine a spinning loop takes the processor from
  // the X server it waits for. The timer wakes the loop for conditions no event of this process announces,
  // such as a screenshot taken on another connection.
  QTimer wake;
  wake.start(std::chrono::milliseconds(5));
  while (true) {
    // What is pending first, so that the events that led to the condition are handled before it is
    // checked as well as after.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace testing_support
