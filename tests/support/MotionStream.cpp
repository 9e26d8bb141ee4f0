#include "tests/support/MotionStream.h"

#include "tests/support/XUser.h"

namespace testing_support {

MotionStream::MotionStream(std::vector<Point> path, std::chrono::microseconds gap,
                           std::function<void()> atEnd)
    : thread_([this, path = std::move(path), gap, atEnd = std::move(atEnd)] {
        XUser mouse;
        auto next = std::chrono::steady_clock::now();
        for (const Point& at : path) {
          next += gap;
          std::this_thread::sleep_until(next);
          mouse.SendMoveTo(at.x, at.y);
        }
        // A client's last requests can be lost when it disconnects right after sending them.
        mouse.Sync();
        if (atEnd) atEnd();
        done_ = true;
      }) {}

MotionStream::~MotionStream() { Wait(); }

void MotionStream::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace testing_support
