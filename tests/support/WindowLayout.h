#pragma once

#include "platform/framework/Control.h"
#include "platform/framework/Window.h"

#include <vector>

namespace testing_support {

// One control as a window's layout places it: left and top within the content, width and height, and
// its font (no font for controls that show no text).
struct ControlPlace {
  framework::Control* control;
  int left, top, width, height;
  const char* font = nullptr;
  int size = 0;
  bool bold = false;
};

// The window's controls are exactly these, in this creation order, each at its place, enabled and
// visible, in its font as the program set it and as the screen shows it (bold or not, and a size in
// pixels where one is given). Failures name the control by its place in the list.
void ExpectControlsAt(const framework::Window& window, const std::vector<ControlPlace>& controls);

// What the window manager is asked for: a titled window or a dialog, which of the three buttons, and no
// resizing by the user; the whole window is the content, with no menu bar above it.
struct FixedFrame {
  int width, height;
  bool dialog, close, minimise, maximise;
};
void ExpectFixedFrameWithoutMenuBar(const framework::Window& window, const FixedFrame& frame);

}  // namespace testing_support
