#pragma once

#include <QImage>

namespace testing_support {

// A screen whose colour tells where each pixel came from: red and green are x and y modulo 256, blue
// holds the high bits of both, so an enlarged copy can be traced back pixel by pixel. Opaque; no pixel
// of it is black, white or pure blue.
QRgb PatternAt(int x, int y);

// The pattern as a picture, from (shift, 0) of the pattern.
QImage PatternPicture(int width, int height, int shift = 0);

}  // namespace testing_support
