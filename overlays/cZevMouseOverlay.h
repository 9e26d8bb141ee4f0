#pragma once

#include "overlays/EasyOverlayWindow.h"

#include <cstdint>

// The dazuvoz ring's overlay: a 100 x 100 window whose ring surrounds the dazuvoz's tip. It takes
// clicks on its drawn pixels and can be dragged; at the release it draws the ring again where it stands.
class cZevMouseOverlay : public EasyOverlayWindow {
 public:
  // Draws the ring into the window as it stands: no clearing, no placing.
  virtual void sDrawCursor();

 protected:
  bool MouseDown(int32_t x, int32_t y, int32_t button, int32_t modifiers, int32_t clickCount) override;
  void MouseUp(int32_t x, int32_t y, int32_t button, int32_t modifiers, int32_t clickCount) override;
};
