#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace testing_support {

// A mouse that keeps moving while the test, or the program under it, does something else: XTest motions
// along a path, one each `gap`, sent from a thread and an X client of their own.
class MotionStream {
 public:
  struct Point {
    int x, y;
  };
  // Starts at once. `atEnd` runs on the stream's own thread once the server has handled the last motion.
  MotionStream(std::vector<Point> path, std::chrono::microseconds gap, std::function<void()> atEnd = {});
  ~MotionStream();  // waits for the end
  MotionStream(const MotionStream&) = delete;
  MotionStream& operator=(const MotionStream&) = delete;

  // The server has handled every motion.
  bool Done() const { return done_; }
  void Wait();

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace testing_support
