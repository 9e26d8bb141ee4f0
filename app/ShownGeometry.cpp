#include "app/ShownGeometry.h"

#include <algorithm>

namespace ShownGeometry {
namespace {

// The length of [start, start + length) that lies within [0, extent); 64-bit, so that no stored value
// can overflow it.
int64_t Overlap(int64_t start, int64_t length, int64_t extent) {
  return std::max<int64_t>(0, std::min(start + length, extent) - std::max<int64_t>(start, 0));
}

bool FitsAlong(int64_t start, int64_t length, int64_t extent) {
  return length <= extent && Overlap(start, length, extent) >= std::min<int64_t>(kGrip, length);
}

// The length no larger than the extent less the margin, and no smaller than the minimum; then the start
// moved as little as puts it within the extent, and not before the margin.
void BringAlong(int32_t& start, int32_t& length, int32_t extent, int32_t margin, int32_t minimum) {
  const int64_t room = int64_t{extent} - margin;
  length = static_cast<int32_t>(std::max<int64_t>(minimum, std::min<int64_t>(length, room)));
  start = static_cast<int32_t>(std::max<int64_t>(margin, std::min<int64_t>(start, int64_t{extent} - length)));
}

}  // namespace

bool Fits(const Box& box, int32_t screenWidth, int32_t screenHeight) {
  return FitsAlong(box.left, box.width, screenWidth) && FitsAlong(box.top, box.height, screenHeight);
}

Box OnMainScreen(const Box& stored, int32_t screenWidth, int32_t screenHeight, int32_t minWidth,
                 int32_t minHeight) {
  if (screenWidth <= 0 || screenHeight <= 0 || Fits(stored, screenWidth, screenHeight)) return stored;
  Box shown = stored;
  BringAlong(shown.left, shown.width, screenWidth, kLeftMargin, minWidth);
  BringAlong(shown.top, shown.height, screenHeight, kTopMargin, minHeight);
  return shown;
}

}  // namespace ShownGeometry
