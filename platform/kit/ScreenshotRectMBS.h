#pragma once

#include "platform/framework/Picture.h"
#include "platform/framework/Ref.h"

namespace kit {

// A picture of the screen rectangle (screen pixels of the main screen's space), of exactly that size.
// What lies outside the screen, or cannot be read, comes out transparent black. Nil for an empty
// rectangle.
framework::Ref<framework::Picture> ScreenshotRectMBS(int left, int top, int width, int height);

}  // namespace kit
