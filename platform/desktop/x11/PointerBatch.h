#pragma once

#include <cstddef>
#include <vector>

namespace desktop {

// What the pointer did in one batch of raw events, which carry no position: the monitor asks the server
// for the position once per batch, and reports one movement and each press and release at it. The
// movement takes the place of the batch's last motion among the buttons, so that the report order ends as
// the batch did (a release after the last motion is reported after the movement, and the other way round).
class PointerBatch {
 public:
  struct Report {
    enum class Kind { Move, Press, Release };
    Kind kind = Kind::Move;
    int button = 0;  // for a press or a release
    bool operator==(const Report&) const = default;
  };

  void noteMotion() { moveAt_ = static_cast<int>(buttons_.size()); }
  void notePress(int button) { buttons_.push_back({Report::Kind::Press, button}); }
  void noteRelease(int button) { buttons_.push_back({Report::Kind::Release, button}); }
  bool empty() const { return moveAt_ < 0 && buttons_.empty(); }
  // The reports in order; the batch is empty afterwards.
  std::vector<Report> take();
  // The same into a list of the caller's, which keeps its memory from one batch to the next.
  void take(std::vector<Report>& reports);

 private:
  std::vector<Report> buttons_;
  int moveAt_ = -1;  // how many presses and releases came before the last motion; -1 for none
};

}  // namespace desktop
