/*
 * Turns one row of a server image, whatever its bit depth, byte order and channel masks, into
 * opaque ARGB32, and gives the byte distance between rows. When the layout already matches ARGB32
 * in native byte order, each pixel is copied with its top byte set; otherwise each pixel is put
 * together from its bytes and each channel is widened with Channel.
 */
#include "platform/pixels/ServerPixels.h"

#include <algorithm>
#include <bit>

namespace pixels {

namespace {

// A channel of any width and place, widened to eight bits (5 bits 11111 become 255, not 248).
uint32_t Channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const uint32_t value = (pixel & mask) >> shift;
  const uint32_t maximum = (1u << bits) - 1;
  // The value scaled to 0..255 and rounded: for a 5-bit mask, 31 gives (31 * 255 + 15) / 31 = 255,
  // and 16 gives 4095 / 31 = 132.
  return (value * 255 + maximum / 2) / maximum;
}

}  // namespace

int RowStride(int width, const ServerPixelFormat& format) {
  const int pad = std::max(format.scanlinePad, 8);
  const int bits = width * format.bitsPerPixel;
  // Row bits rounded up to the pad, then turned into bytes; the pad is at least 8 so the result is
  // whole bytes. Width 3 at 24 bits with a 32-bit pad gives 72 bits, rounded to 96, so 12 bytes.
  return (bits + pad - 1) / pad * pad / 8;
}

void ToArgbRow(const uint8_t* source, uint32_t* target, int width, const ServerPixelFormat& format) {
  const bool standard = format.bitsPerPixel == 32 && format.redMask == 0xff0000 &&
                        format.greenMask == 0xff00 && format.blueMask == 0xff;
  if (standard && format.lsbFirst == (std::endian::native == std::endian::little)) {
    // The usual case: the pixels are already in ARGB32's layout, with an undefined top byte.
    for (int x = 0; x < width; ++x) {
      uint32_t pixel;
      __builtin_memcpy(&pixel, source + 4 * x, 4);
      target[x] = pixel | 0xff000000u;
    }
    return;
  }
  const int bytes = format.bitsPerPixel / 8;
  for (int x = 0; x < width; ++x) {
    const uint8_t* p = source + x * bytes;
    uint32_t pixel = 0;
    for (int i = 0; i < bytes; ++i) {
      const uint32_t byte = p[i];
      // With lsbFirst the first byte is the lowest; otherwise the first byte is the highest.
      pixel |= format.lsbFirst ? byte << (8 * i) : byte << (8 * (bytes - 1 - i));
    }
    target[x] = 0xff000000u | Channel(pixel, format.redMask) << 16 | Channel(pixel, format.greenMask) << 8 |
                Channel(pixel, format.blueMask);
  }
}

}  // namespace pixels
