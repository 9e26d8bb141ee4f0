#pragma once

#include "overlays/EasyOverlayWindow.h"

#include <cstdint>

// The magnifier: an 800 x 800 overlay whose top-left Z x Z square shows, in a disc with a black rim,
// the screen beneath the square's middle enlarged two times (Z the magnifier size). Dragging shows the
// rim alone in blue; each release captures the screen again where the window then stands.
class MagnifyOverlay : public EasyOverlayWindow {
 public:
  // Captures the screen under the window whose top-left corner is at (x, y) and draws it magnified.
  virtual void Go(int32_t x, int32_t y);

  // The size the magnifier works with for a magnifier size: the settings keep it within 200 to 800, but
  // a stored size is taken as it comes at start-up; one outside that range (even negative) is brought to
  // the nearest end, so that the square always fits the window and the capture is never empty.
  static int32_t SizeInUse(int32_t zoomSize);

 protected:
  bool MouseDown(int32_t x, int32_t y, int32_t button, int32_t modifiers, int32_t clickCount) override;
  void MouseUp(int32_t x, int32_t y, int32_t button, int32_t modifiers, int32_t clickCount) override;
  void WindowDragAction(int32_t left, int32_t top) override;

 private:
  void DrawRing(framework::Color colour, int32_t size);
};
