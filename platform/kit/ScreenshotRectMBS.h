#pragma once

#include "platform/framework/Picture.h"
#include "platform/framework/Ref.h"

namespace kit {

// A picture of the screen rectangle (logical pixels of the main screen's space), of exactly that size, its
// pixels at the screen's own resolution: at scale 2 a rectangle of 150 x 150 reads 300 x 300 pixels.
// What lies outside the screen, or cannot be read, comes out transparent black. Nil for an empty
// rectangle.
framework::Ref<framework::Picture> ScreenshotRectMBS(int left, int top, int width, int height);

}  // namespace kit
