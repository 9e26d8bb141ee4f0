#pragma once

// Helpers for reading what the overlays put on the virtual desktop's screen.
#include "platform/desktop/virtual/VirtualDesktop.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <vector>

namespace overlay_tests {

// A screen whose colour tells where each pixel came from: red and green are x and y modulo 256, blue
// holds the high bits of both, so an enlarged copy can be traced back pixel by pixel. No pixel of it is
// black, white or pure blue.
inline QRgb PatternAt(int x, int y) {
  return 0xFF000000u | (static_cast<uint32_t>(x & 255) << 16) | (static_cast<uint32_t>(y & 255) << 8) |
         static_cast<uint32_t>(((x >> 8) << 4) | (y >> 8) | 0x80);
}

inline QImage Pattern(int width, int height, int shift = 0) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, PatternAt(x + shift, y));
  return image;
}

// The distance from a pixel's centre to a point in continuous screen coordinates.
inline double Distance(int px, int py, double cx, double cy) {
  return std::hypot(px + 0.5 - cx, py + 0.5 - cy);
}

// The one overlay that is open and shown on the desktop, or nullptr when there is not exactly one.
inline const desktop::VirtualOverlay* OnlyShownOverlay(const desktop::VirtualDesktop& desk) {
  const desktop::VirtualOverlay* found = nullptr;
  for (const desktop::VirtualOverlay* overlay : desk.openOverlays()) {
    if (!overlay->isOpen() || !overlay->shown()) continue;
    if (found) return nullptr;
    found = overlay;
  }
  return found;
}

}  // namespace overlay_tests
