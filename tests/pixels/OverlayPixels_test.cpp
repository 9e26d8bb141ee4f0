// The overlay's pixel routines: the cases that name the rules, then each routine against the plainest
// per-pixel loop on random rows and pictures (fixed seeds: a failure comes back the same every run).
#include "platform/pixels/OverlayPixels.h"
#include "tests/support/PlainPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace pixels {
namespace {

namespace plain = testing_support::plain;

// A row written as text: '.' clear, 'o' alpha 60, 'h' alpha 128, '#' opaque.
std::vector<uint32_t> Row(const std::string& text) {
  std::vector<uint32_t> row;
  for (char ch : text) {
    const uint32_t alpha = ch == '#' ? 255 : ch == 'h' ? 128 : ch == 'o' ? 60 : 0;
    row.push_back(alpha << 24);
  }
  return row;
}

TEST(DrawnSpans, FindsTheRunsOfDrawnPixels) {
  struct Case {
    std::string row;
    RowSpans expected;
  } cases[] = {
      {"", {}},
      {"....", {}},
      {"####", {{0, 4}}},
      {"#..#", {{0, 1}, {3, 4}}},
      {".o#h.", {{1, 4}}},
      {"oooo", {{0, 4}}},                                                       // faint drawing is drawn
      {"################.o#.################", {{0, 16}, {17, 19}, {20, 36}}},  // across blocks
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> row = Row(c.row);
    RowSpans spans = {{1, 2}};  // whatever it held is replaced
    DrawnSpans(row.data(), static_cast<int>(row.size()), spans);
    EXPECT_EQ(spans, c.expected) << c.row;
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

class ChangedRectTest : public ::testing::Test {
 protected:
  ChangedRectTest()
      : a(40, 30, QImage::Format_ARGB32_Premultiplied), b(40, 30, QImage::Format_ARGB32_Premultiplied) {
    a.fill(0);
    b.fill(0);
  }
  QImage a, b;
};

TEST_F(ChangedRectTest, SamePixelsChangeNothing) { EXPECT_TRUE(ChangedRect(a, b).empty()); }

TEST_F(ChangedRectTest, HoldsEveryChangedPixel) {
  b.setPixel(39, 1, 0xff000000);  // last column of an early row
  b.setPixel(3, 20, 0x80808080);
  b.setPixel(20, 10, 0x01000000);  // the faintest change still counts
  EXPECT_EQ(ChangedRect(a, b), (ShapeRect{3, 1, 37, 20}));
  b = a.copy();
  b.setPixel(0, 29, 0xff00ff00);
  EXPECT_EQ(ChangedRect(a, b), (ShapeRect{0, 29, 1, 1}));
  b = a.copy();
  b.setPixel(25, 5, 0xff00ff00);  // the edges found first are widened by later rows
  b.setPixel(5, 6, 0xff00ff00);
  b.setPixel(35, 7, 0xff00ff00);
  EXPECT_EQ(ChangedRect(a, b), (ShapeRect{5, 5, 31, 3}));
}

TEST_F(ChangedRectTest, DifferentSizesChangeEverything) {
  const QImage taller(40, 45, QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(ChangedRect(a, taller), (ShapeRect{0, 0, 40, 45}));
}

TEST(DrawnChanged, OnlyPixelsTurningClearOrDrawnCount) {
  const std::vector<uint32_t> before = {0, 0x40000000, 0xff000000, 0, 0, 0x10101010};
  std::vector<uint32_t> after = before;
  after[1] = 0xff000000;  // darker, still drawn
  after[5] = 0x20202020;
  EXPECT_FALSE(DrawnChanged(before.data(), after.data(), 6));
  after[4] = 0x01000000;  // the last of a block of four and the tail both looked at
  EXPECT_TRUE(DrawnChanged(before.data(), after.data(), 6));
  after = before;
  after[2] = 0;
  EXPECT_TRUE(DrawnChanged(before.data(), after.data(), 6));
}

TEST(OpaqueRow, UnpremultipliesDrawnPixelsAndClearsTheRest) {
  struct Case {
    uint32_t premultiplied;
    uint32_t shown;
  } cases[] = {
      {0xff123456, 0xff123456},  // opaque: as it is
      {0x00000000, 0x00000000},  // clear: outside the shape
      {0x01000000, 0xff000000},  // the faintest black is drawn, and black
      {0x80400000, 0xff800000},  // red 0x40 at half cover: red 0x80
      {0xb4000047, 0xff000065},  // the ring target: dark blue (0, 0, 100) at 180 is stored as 71
      {0xc8c8c8c8, 0xffffffff},  // white at 200
  };
  for (const Case& c : cases) {
    uint32_t out = 1;
    OpaqueRow(&c.premultiplied, &out, 1);
    EXPECT_EQ(out, c.shown) << std::hex << c.premultiplied;
  }
}

// Long rows go by blocks: opaque blocks are copied, clear ones zeroed, mixed ones pixel by pixel.
TEST(OpaqueRow, BlocksGiveTheSameAsSinglePixels) {
  std::vector<uint32_t> row(70, 0xff336699);
  for (int x = 16; x < 32; ++x) row[x] = 0;
  row[40] = 0x80400000;
  row[69] = 0x80004000;
  std::vector<uint32_t> blocks(row.size(), 1), single(row.size(), 2);
  OpaqueRow(row.data(), blocks.data(), static_cast<int>(row.size()));
  for (size_t x = 0; x < row.size(); ++x) OpaqueRow(&row[x], &single[x], 1);
  EXPECT_EQ(blocks, single);
  EXPECT_EQ(blocks[20], 0u);
  EXPECT_EQ(blocks[40], 0xff800000u);

  std::vector<uint32_t> copied(row.size(), 3);
  CopyRow(row.data(), copied.data(), static_cast<int>(row.size()));
  EXPECT_EQ(copied, row);
}

TEST(OpaqueRow, TheDrawnOnlyVariantLeavesClearPixelsAsTheyWere) {
  std::vector<uint32_t> row(70, 0xff336699);
  for (int x = 16; x < 32; ++x) row[x] = 0;  // a whole block clear
  row[5] = 0;
  row[40] = 0x80400000;
  row[69] = 0;
  std::vector<uint32_t> full(row.size(), 7), drawn(row.size(), 7);
  OpaqueRow(row.data(), full.data(), static_cast<int>(row.size()));
  OpaqueDrawnRow(row.data(), drawn.data(), static_cast<int>(row.size()));
  for (size_t x = 0; x < row.size(); ++x) EXPECT_EQ(drawn[x], row[x] == 0 ? 7u : full[x]) << x;
}
// Random rows in runs whose ends fall at every place in a block, in blocks all opaque, all clear or
// mixed, with faint and translucent pixels: every row routine against its per-pixel loop.
std::vector<uint32_t> RandomRow(std::mt19937& random) {
  const uint32_t kinds[] = {0, 0xff336699, 0x80400000, 0x01000000, 0xc8c8c8c8};
  std::vector<uint32_t> row(static_cast<size_t>(random() % 90));
  for (size_t x = 0; x < row.size();) {
    const size_t end = std::min(row.size(), x + 1 + random() % 24);
    const uint32_t pixel = kinds[random() % std::size(kinds)];
    for (; x < end; ++x) row[x] = pixel;
  }
  if (!row.empty() && random() % 2)
    row[random() % row.size()] = static_cast<uint32_t>(random()) | 0x01000000u;
  return row;
}

TEST(RowRoutines, MatchPixelByPixel) {
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    const std::vector<uint32_t> row = RandomRow(random);
    const int width = static_cast<int>(row.size());
    const std::vector<uint32_t> ground(row.size(), 7);
    std::vector<uint32_t> fast = ground, slow = ground;
    OpaqueRow(row.data(), fast.data(), width);
    plain::OpaqueRow(row.data(), slow.data(), width, true);
    ASSERT_EQ(fast, slow) << "OpaqueRow, round " << round;

    fast = slow = ground;
    OpaqueDrawnRow(row.data(), fast.data(), width);
    plain::OpaqueRow(row.data(), slow.data(), width, false);
    ASSERT_EQ(fast, slow) << "OpaqueDrawnRow, round " << round;

    fast = ground;
    RowSpans spans = {{1, 2}};  // whatever it held is replaced
    OpaqueDrawnRow(row.data(), fast.data(), width, spans);
    ASSERT_EQ(fast, slow) << "OpaqueDrawnRow with spans, round " << round;
    ASSERT_EQ(spans, plain::DrawnSpans(row.data(), width)) << "its spans, round " << round;

    DrawnSpans(row.data(), width, spans);
    ASSERT_EQ(spans, plain::DrawnSpans(row.data(), width)) << "DrawnSpans, round " << round;

    fast = ground;
    CopyRow(row.data(), fast.data(), width);
    ASSERT_EQ(fast, row) << "CopyRow, round " << round;

    std::vector<uint32_t> after = RandomRow(random);
    after.resize(row.size(), 0);
    ASSERT_EQ(DrawnChanged(row.data(), after.data(), width),
              plain::DrawnChanged(row.data(), after.data(), width))
        << "DrawnChanged, round " << round;
  }
}

// Pictures changed in a few random places, or not at all, of different sizes, and with rows that do
// not lie back to back (a picture that views a wider one's pixels).
TEST(ChangedRect, MatchesPixelByPixel) {
  std::mt19937 random(12);
  for (int round = 0; round < 1000; ++round) {
    const int width = 1 + static_cast<int>(random() % 50), height = 1 + static_cast<int>(random() % 30);
    const int padding = random() % 2 ? 0 : 1 + static_cast<int>(random() % 5);
    const QImage wider = plain::RandomPixels(width + padding, height, random);
    const QImage a(wider.constBits(), width, height, wider.bytesPerLine(),
                   QImage::Format_ARGB32_Premultiplied);
    QImage b = a.copy();
    for (int n = static_cast<int>(random() % 4); n > 0; --n)
      b.setPixel(static_cast<int>(random() % width), static_cast<int>(random() % height),
                 static_cast<uint32_t>(random()));
    if (random() % 8 == 0) b = b.copy(0, 0, width, height + 1);
    ASSERT_EQ(ChangedRect(a, b), plain::ChangedRect(a, b)) << "round " << round;
    ASSERT_EQ(ChangedRect(b, a), plain::ChangedRect(b, a)) << "round " << round;
  }
}

TEST(OpaqueRow, PremultipliedColoursComeBackExactly) {
  // Every colour premultiplied by QImage at alpha 200 and back must land on itself.
  for (int value = 0; value < 256; value += 5) {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(value, 255 - value, value / 2, 200));
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    uint32_t out = 0;
    OpaqueRow(reinterpret_cast<const uint32_t*>(premultiplied.constScanLine(0)), &out, 1);
    EXPECT_NEAR(qRed(out), value, 1);
    EXPECT_NEAR(qGreen(out), 255 - value, 1);
    EXPECT_NEAR(qBlue(out), value / 2, 1);
    EXPECT_EQ(qAlpha(out), 255);
  }
}

}  // namespace
}  // namespace pixels
