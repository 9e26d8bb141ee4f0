#include "platform/desktop/x11/CapturePixels.h"

#include <algorithm>
#include <cstdint>

namespace desktop {

ScreenRect ClipToScreen(const ScreenRect& rect, int screenWidth, int screenHeight) {
  const int left = std::max(rect.left, 0);
  const int top = std::max(rect.top, 0);
  // In 64 bits: a rectangle near the integer limits must not wrap around.
  const int right =
      static_cast<int>(std::min<int64_t>(int64_t{rect.left} + std::max(rect.width, 0), screenWidth));
  const int bottom =
      static_cast<int>(std::min<int64_t>(int64_t{rect.top} + std::max(rect.height, 0), screenHeight));
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

}  // namespace desktop
