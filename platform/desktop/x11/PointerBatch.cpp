#include "platform/desktop/x11/PointerBatch.h"

namespace desktop {

std::vector<PointerBatch::Report> PointerBatch::take() {
  std::vector<Report> reports;
  const int count = static_cast<int>(releases_.size());
  for (int i = 0; i <= count; ++i) {
    if (i == moveAt_) reports.push_back({Report::Kind::Move, 0});
    if (i < count) reports.push_back({Report::Kind::Release, releases_[static_cast<size_t>(i)]});
  }
  releases_.clear();
  moveAt_ = -1;
  return reports;
}

}  // namespace desktop
