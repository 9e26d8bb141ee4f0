/*
 * Builds the coordinate-encoding test pattern one pixel at a time.
 */
#include "tests/support/CoordinatePattern.h"

#include <cstdint>

namespace testing_support {

QRgb PatternAt(int x, int y) {
  // For (300, 5): red is 300 & 255 = 0x2c, green is 5, and blue is (1 << 4) | 0 | 0x80 = 0x90,
  // giving 0xFF2C0590.
  return 0xFF000000u | (static_cast<uint32_t>(x & 255) << 16) | (static_cast<uint32_t>(y & 255) << 8) |
         static_cast<uint32_t>(((x >> 8) << 4) | (y >> 8) | 0x80);
}

QImage PatternPicture(int width, int height, int shift) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, PatternAt(x + shift, y));
  return image;
}

}  // namespace testing_support
