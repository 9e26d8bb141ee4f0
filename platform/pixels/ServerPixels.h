#pragma once

#include <cstdint>

// How the X server's pixels become premultiplied ARGB32: the layout of an image of the root window and
// the conversion of its rows.
namespace pixels {

// How the server lays out the pixels of an image of the root window.
struct ServerPixelFormat {
  int bitsPerPixel = 32;
  int scanlinePad = 32;  // bits: each row is padded to a multiple of this
  uint32_t redMask = 0xff0000;
  uint32_t greenMask = 0x00ff00;
  uint32_t blueMask = 0x0000ff;
  bool lsbFirst = true;  // byte order of a pixel in the image
};

// Bytes from one row of a server image to the next.
int RowStride(int width, const ServerPixelFormat& format);

// One row of server pixels as opaque ARGB32 (opaque pixels are the same premultiplied or not).
void ToArgbRow(const uint8_t* source, uint32_t* target, int width, const ServerPixelFormat& format);

}  // namespace pixels
