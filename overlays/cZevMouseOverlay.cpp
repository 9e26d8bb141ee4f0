#include "overlays/cZevMouseOverlay.h"

#include "platform/framework/Color.h"

using framework::RGB;

// Taking the press makes the release come here too; as the window is movable, a drag carries it along.
bool cZevMouseOverlay::MouseDown(int32_t, int32_t, int32_t, int32_t, int32_t) { return true; }

void cZevMouseOverlay::MouseUp(int32_t, int32_t, int32_t, int32_t, int32_t) {
  Clear();
  sDrawCursor();
}

// Drawn and shown twice, the second pass over the first, at whatever transparency is in force.
void cZevMouseOverlay::sDrawCursor() {
  for (int pass = 0; pass < 2; ++pass) {
    LineWidth(5);
    ForeColor(RGB(0, 0, 0));
    DrawOval(11, 12, 35, 35);
    DrawWindow();
  }
}
