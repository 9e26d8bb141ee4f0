#include "platform/desktop/x11/CapturePixels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace desktop {
namespace {

TEST(ClipToScreen, KeepsThePartOnTheScreen) {
  struct Case {
    ScreenRect rect, clipped;
  } cases[] = {
      {{10, 20, 30, 40}, {10, 20, 30, 40}},
      {{-5, -6, 30, 40}, {0, 0, 25, 34}},
      {{90, 70, 30, 40}, {90, 70, 10, 10}},
      {{-10, -10, 200, 200}, {0, 0, 100, 80}},
      {{100, 0, 5, 5}, {100, 0, 0, 0}},   // just right of the screen
      {{-50, 10, 50, 5}, {0, 10, 0, 0}},  // just left of it
      {{10, 10, -3, 5}, {10, 10, 0, 0}},
      {{INT_MAX - 1, 0, INT_MAX, 5}, {INT_MAX - 1, 0, 0, 0}},  // no wrap-around
  };
  for (const Case& c : cases) {
    const ScreenRect clipped = ClipToScreen(c.rect, 100, 80);
    if (c.clipped.width == 0)
      EXPECT_TRUE(clipped.width == 0 || clipped.height == 0);
    else
      EXPECT_EQ(clipped, c.clipped);
  }
}

TEST(RowStride, PadsRowsToTheServersScanlinePad) {
  EXPECT_EQ(RowStride(3, {32, 32}), 12);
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
  const uint8_t pixels565[] = {0x00, 0xf8, 0x1f, 0x00, 0xe0, 0x07};  // red, blue, green
  uint32_t out3[3];
  ToArgbRow(pixels565, out3, 3, rgb565);
  EXPECT_EQ(out3[0], 0xffff0000u);
  EXPECT_EQ(out3[1], 0xff0000ffu);
  EXPECT_EQ(out3[2], 0xff00ff00u);
}

}  // namespace
}  // namespace desktop
