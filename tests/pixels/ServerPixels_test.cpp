/*
 * Checks the byte length of padded server pixel rows, and the conversion of rows in several
 * layouts and byte orders to opaque ARGB.
 */
#include "platform/pixels/ServerPixels.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pixels {
namespace {

TEST(RowStride, PadsRowsToTheServersScanlinePad) {
  EXPECT_EQ(RowStride(3, {32, 32}), 12);
  // Three 16-bit pixels take 6 bytes, which round up to the next 32-bit boundary: 8.
  EXPECT_EQ(RowStride(3, {16, 32, 0xf800, 0x07e0, 0x001f}), 8);
  EXPECT_EQ(RowStride(3, {24, 32}), 12);
  EXPECT_EQ(RowStride(4, {24, 8}), 12);
}

TEST(ToArgbRow, TurnsServerPixelsIntoOpaqueArgb) {
  const uint8_t bgrx[] = {0x56, 0x34, 0x12, 0x00, 0xff, 0xff, 0xff, 0x77};
  uint32_t out[2];
  ToArgbRow(bgrx, out, 2, {});
  EXPECT_EQ(out[0], 0xff123456u);  // the undefined top byte becomes opaque
  EXPECT_EQ(out[1], 0xffffffffu);

  const uint8_t xrgbMsb[] = {0x00, 0x12, 0x34, 0x56};
  ServerPixelFormat msb;
  msb.lsbFirst = false;
  ToArgbRow(xrgbMsb, out, 1, msb);
  EXPECT_EQ(out[0], 0xff123456u);

  // 16-bit 5-6-5: full channels widen to 255, not 248.
  const ServerPixelFormat rgb565{16, 32, 0xf800, 0x07e0, 0x001f, true};
  // The bytes are read least significant first, so 0x00,0xf8 is 0xf800 (every red bit) and
  // 0x1f,0x00 is 0x001f (every blue bit).
  const uint8_t pixels565[] = {0x00, 0xf8, 0x1f, 0x00, 0xe0, 0x07};  // red, blue, green
  uint32_t out3[3];
  ToArgbRow(pixels565, out3, 3, rgb565);
  EXPECT_EQ(out3[0], 0xffff0000u);
  EXPECT_EQ(out3[1], 0xff0000ffu);
  EXPECT_EQ(out3[2], 0xff00ff00u);
}

}  // namespace
}  // namespace pixels
