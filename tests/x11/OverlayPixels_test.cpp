#include "platform/desktop/x11/OverlayPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace desktop {
namespace {

// A row written as text: '.' clear, 'o' alpha 60, 'h' alpha 128, '#' opaque.
std::vector<uint32_t> Row(const std::string& text) {
  std::vector<uint32_t> row;
  for (char ch : text) {
    const uint32_t alpha = ch == '#' ? 255 : ch == 'h' ? 128 : ch == 'o' ? 60 : 0;
    row.push_back(alpha << 24);
  }
  return row;
}

TEST(DrawnSpans, FindsRunsAtOrAboveTheThreshold) {
  struct Case {
    std::string row;
    int threshold;
    RowSpans expected;
  } cases[] = {
      {"", 1, {}},
      {"....", 1, {}},
      {"####", 1, {{0, 4}}},
      {"#..#", 1, {{0, 1}, {3, 4}}},
      {".o#h.", 1, {{1, 4}}},
      {".o#h.", kOpaqueShapeAlpha, {{2, 4}}},  // half covered counts, less does not
      {"oooo", kOpaqueShapeAlpha, {}},         // faint drawing has no opaque shape
      {"#.#.#", 255, {{0, 1}, {2, 3}, {4, 5}}},
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> row = Row(c.row);
    EXPECT_EQ(DrawnSpans(row.data(), static_cast<int>(row.size()), c.threshold), c.expected) << c.row;
  }
}

TEST(BandedRects, MergesEqualRowsIntoBandsInYxOrder) {
  const std::vector<RowSpans> rows = {
      {},                          // empty first row: no rectangle
      {{2, 5}},                    // band of two rows
      {{2, 5}}, {{0, 1}, {4, 6}},  // two rectangles sharing one band
      {},       {{2, 5}},          // equal to rows 1-2 but not adjacent: its own band
  };
  const std::vector<ShapeRect> expected = {{2, 1, 3, 2}, {0, 3, 1, 1}, {4, 3, 2, 1}, {2, 5, 3, 1}};
  EXPECT_EQ(BandedRects(rows), expected);
}

TEST(BandedRects, EmptyPictureHasNoRectangles) { EXPECT_TRUE(BandedRects(std::vector<RowSpans>(5)).empty()); }

class ChangedRowsTest : public ::testing::Test {
 protected:
  ChangedRowsTest()
      : a(8, 6, QImage::Format_ARGB32_Premultiplied), b(8, 6, QImage::Format_ARGB32_Premultiplied) {
    a.fill(0);
    b.fill(0);
  }
  QImage a, b;
};

TEST_F(ChangedRowsTest, SamePixelsChangeNothing) { EXPECT_TRUE(ChangedRows(a, b).empty()); }

TEST_F(ChangedRowsTest, SpansFromFirstToLastChangedRow) {
  b.setPixel(7, 1, 0xff000000);  // last column: the whole row is compared
  b.setPixel(0, 4, 0x80808080);
  EXPECT_EQ(ChangedRows(a, b), (RowRange{1, 4}));
  b = a.copy();
  b.setPixel(3, 5, 0x01000000);  // the faintest change still counts
  EXPECT_EQ(ChangedRows(a, b), (RowRange{5, 5}));
}

TEST_F(ChangedRowsTest, DifferentSizesChangeEveryRow) {
  const QImage taller(8, 9, QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(ChangedRows(a, taller), (RowRange{0, 8}));
}

TEST(OpaqueRow, UnpremultipliesDrawnPixelsAndClearsTheRest) {
  struct Case {
    uint32_t premultiplied;
    uint32_t shown;
  } cases[] = {
      {0xff123456, 0xff123456},                            // opaque: as it is
      {0x00000000, 0x00000000}, {0x7f3f0000, 0x00000000},  // below half covered: outside the shape
      {0x80400000, 0xff800000},  // half-covered red 0x80 of 0xff: full red 0xff * 0x40/0x80
      {0xb4000047, 0xff000065},  // the ring target: dark blue (0, 0, 100) at 180 is stored as 71
      {0xc8c8c8c8, 0xffffffff},  // white at 200
  };
  for (const Case& c : cases) {
    uint32_t out = 1;
    OpaqueRow(&c.premultiplied, &out, 1, kOpaqueShapeAlpha);
    EXPECT_EQ(out, c.shown) << std::hex << c.premultiplied;
  }
}

TEST(OpaqueRow, PremultipliedColoursComeBackExactly) {
  // Every colour premultiplied by QImage at alpha 200 and back must land on itself.
  for (int value = 0; value < 256; value += 5) {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(value, 255 - value, value / 2, 200));
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    uint32_t out = 0;
    OpaqueRow(reinterpret_cast<const uint32_t*>(premultiplied.constScanLine(0)), &out, 1, kOpaqueShapeAlpha);
    EXPECT_NEAR(qRed(out), value, 1);
    EXPECT_NEAR(qGreen(out), 255 - value, 1);
    EXPECT_NEAR(qBlue(out), value / 2, 1);
    EXPECT_EQ(qAlpha(out), 255);
  }
}

}  // namespace
}  // namespace desktop
