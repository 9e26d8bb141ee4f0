/*
 * Turns the noted buttons and last motion into ordered reports and empties the batch.
 */
#include "platform/desktop/x11/PointerBatch.h"

namespace desktop {

std::vector<PointerBatch::Report> PointerBatch::take() {
  std::vector<Report> reports;
  take(reports);
  return reports;
}

void PointerBatch::take(std::vector<Report>& reports) {
  reports.clear();
  const int count = static_cast<int>(buttons_.size());
  // Runs to count inclusive, so a motion noted after every button (moveAt_ equal to count) is
  // still reported, last.
  for (int i = 0; i <= count; ++i) {
    if (i == moveAt_) reports.push_back({Report::Kind::Move, 0});
    if (i < count) reports.push_back(buttons_[static_cast<size_t>(i)]);
  }
  buttons_.clear();
  moveAt_ = -1;
}

}  // namespace desktop
