#pragma once

#include "platform/desktop/Desktop.h"

// The plain part of a screen capture: which part of a requested rectangle the screen has.
namespace desktop {

// The part of rect that lies on a screen of this size; width or height 0 when none does.
ScreenRect ClipToScreen(const ScreenRect& rect, int screenWidth, int screenHeight);

}  // namespace desktop
