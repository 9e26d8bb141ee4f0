#pragma once

// Helpers for reading what the overlays put on the virtual desktop's screen.
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "tests/support/CoordinatePattern.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <vector>

namespace overlay_tests {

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
