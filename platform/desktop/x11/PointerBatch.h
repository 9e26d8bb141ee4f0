#pragma once

#include <cstddef>
#include <vector>

namespace desktop {

// What the pointer did in one batch of raw events, which carry no position: the monitor asks the server
// for the position once per batch, and reports one movement and each release at it. The movement takes
// the place of the batch's last motion among the releases, so that the report order ends as the batch
// did (a release after the last motion is reported after the movement, and the other way round).
class PointerBatch {
 public:
  struct Report {
    enum class Kind { Move, Release };
    Kind kind = Kind::Move;
    int button = 0;  // for a release
    bool operator==(const Report&) const = default;
  };

  void noteMotion() { moveAt_ = static_cast<int>(releases_.size()); }
  void noteRelease(int button) { releases_.push_back(button); }
  bool empty() const { return moveAt_ < 0 && releases_.empty(); }
  // The reports in order; the batch is empty afterwards.
  std::vector<Report> take();

 private:
  std::vector<int> releases_;
  int moveAt_ = -1;  // how many releases came before the last motion; -1 for none
};

}  // namespace desktop
