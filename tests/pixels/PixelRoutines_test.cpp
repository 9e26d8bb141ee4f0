// Every block routine of the kit's pixel module against the plainest per-pixel loop, on random pictures
// shaped like the program's (runs of clear, opaque and translucent pixels; masks in runs), at random
// places that include cuts by every edge. Fixed seeds: a failure comes back the same every run.
#include "platform/pixels/PixelRoutines.h"
#include "platform/pixels/Enlargement.h"
#include "platform/pixels/KeptFills.h"
#include "platform/pixels/MaskRuns.h"
#include "platform/pixels/ShapeCache.h"
#include "tests/support/PlainPixels.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <random>
#include <vector>

namespace {

namespace plain = testing_support::plain;
using plain::RandomMask;
using plain::RandomPixels;

int Between(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

TEST(PixelRoutinesTest, LayRowMatchesPixelByPixel) {
  std::mt19937 random(1);
  for (int round = 0; round < 3000; ++round) {
    const int width = Between(random, 0, 70);
    const QImage over = RandomPixels(std::max(width, 1), 1, random);
    QImage fast = RandomPixels(std::max(width, 1), 1, random);
    QImage slow = fast;
    const int from = Between(random, 0, width), to = Between(random, from, width);
    pixels::LayRow(reinterpret_cast<QRgb*>(fast.scanLine(0)),
                   reinterpret_cast<const QRgb*>(over.constScanLine(0)), from, to);
    plain::LayRow(reinterpret_cast<QRgb*>(slow.scanLine(0)),
                  reinterpret_cast<const QRgb*>(over.constScanLine(0)), from, to);
    ASSERT_EQ(fast, slow) << "round " << round << ": pixels " << from << " to " << to;
  }
}

TEST(PixelRoutinesTest, MaskedImagesMatchPixelByPixel) {
  std::mt19937 random(2);
  // One set of runs throughout, as a context keeps: the runs of one mask must never serve another.
  pixels::MaskRuns runs;
  QImage mask = RandomMask(30, 20, random);
  for (int round = 0; round < 2000; ++round) {
    const QImage ground = RandomPixels(Between(random, 1, 40), Between(random, 1, 30), random);
    const QImage image = RandomPixels(Between(random, 1, 40), Between(random, 1, 30), random);
    switch (Between(random, 0, 3)) {
      case 0:
        mask = QImage();
        break;  // no mask
      case 1:
        mask = RandomMask(Between(random, 1, 45), Between(random, 1, 35), random);
        break;
      case 2:  // drawn on in place
        if (!mask.isNull()) QPainter(&mask).fillRect(Between(random, 0, 20), 0, 5, 40, Qt::black);
        break;
      default:
        break;  // the same again
    }
    const int left = Between(random, -45, 45), top = Between(random, -35, 35);
    QImage fast = ground, slow = ground;
    pixels::LayMaskedImage(fast, image, mask, runs, left, top);
    plain::LayMaskedImage(slow, image, mask, left, top);
    ASSERT_EQ(fast, slow) << "round " << round << " at " << left << ", " << top;
  }
}

// A picture made in one pass from tiles and a masked image of its size, as the tiles laid on a clear
// picture and the image laid over them, one after the other; tiles overlap each other and the edges.
TEST(PixelRoutinesTest, TilesUnderAMaskedImageMatchLayingOneAfterTheOther) {
  std::mt19937 random(6);
  pixels::MaskRuns runs;
  for (int round = 0; round < 1000; ++round) {
    const int width = Between(random, 1, 40), height = Between(random, 1, 30);
    const QImage image = RandomPixels(width, height, random);
    const QImage mask = Between(random, 0, 4) == 0
                            ? QImage()
                            : RandomMask(Between(random, 1, 45), Between(random, 1, 35), random);
    std::vector<pixels::ShapeCache::Tile> tiles;
    QImage slow(width, height, QImage::Format_ARGB32_Premultiplied);
    slow.fill(0);
    for (int n = Between(random, 0, 3); n > 0; --n) {
      const QImage rendered = RandomPixels(Between(random, 1, 30), Between(random, 1, 20), random);
      const QPoint at(Between(random, -25, 35), Between(random, -15, 25));
      tiles.push_back(pixels::ShapeCache::MakeTile(at, rendered));
      plain::LayRendered(slow, rendered, at.x(), at.y());
    }
    plain::LayMaskedImage(slow, image, mask, 0, 0);
    std::vector<const pixels::ShapeCache::Tile*> laid;
    for (const auto& tile : tiles) laid.push_back(&tile);
    QImage fast = RandomPixels(width, height, random);  // whatever it held is replaced
    pixels::MakeLayers(fast, laid, pixels::Enlargement(image), mask, runs, {});
    ASSERT_EQ(fast, slow) << "round " << round;
  }
}

// The magnifier's picture: tiles, then an image held as an enlargement of part of another, through a
// mask, then more tiles, made in one pass; it must be the enlargement made whole and everything laid in
// order on a clear picture.
TEST(PixelRoutinesTest, LayersOverAndUnderAnEnlargedMaskedImageMatchLayingInOrder) {
  std::mt19937 random(9);
  pixels::MaskRuns runs;
  std::vector<QImage> renderings;
  std::vector<QPoint> places;
  const auto tilesInto = [&](QImage& slow, int count) {
    std::vector<pixels::ShapeCache::Tile> tiles;
    renderings.clear();
    places.clear();
    for (; count > 0; --count) {
      const QImage rendered = RandomPixels(Between(random, 1, 30), Between(random, 1, 20), random);
      const QPoint at(Between(random, -25, 35), Between(random, -15, 25));
      tiles.push_back(pixels::ShapeCache::MakeTile(at, rendered));
      plain::LayRendered(slow, rendered, at.x(), at.y());
      renderings.push_back(rendered);
      places.push_back(at);
    }
    return tiles;
  };
  const auto bare = [](const std::vector<pixels::ShapeCache::Tile>& tiles) {
    std::vector<const pixels::ShapeCache::Tile*> pointers;
    for (const auto& tile : tiles) pointers.push_back(&tile);
    return pointers;
  };
  for (int round = 0; round < 1000; ++round) {
    const int width = Between(random, 1, 40), height = Between(random, 1, 30);
    const int factor = Between(random, 1, 4);
    const QPoint from(Between(random, 0, 5), Between(random, 0, 5));
    const QImage source =
        RandomPixels(from.x() + (width + factor - 1) / factor + Between(random, 0, 3),
                     from.y() + (height + factor - 1) / factor + Between(random, 0, 3), random);
    ASSERT_TRUE(pixels::Enlargement::Covers(source, from, factor, QSize(width, height)));
    const pixels::Enlargement image(source, from, factor, QSize(width, height));
    QImage enlarged(width, height, QImage::Format_ARGB32_Premultiplied);
    plain::EnlargeInBlocks(source, from.x(), from.y(), enlarged, 0, 0, width, height, factor);
    ASSERT_EQ(image.Pixels(), enlarged) << "round " << round;
    const QImage mask = Between(random, 0, 4) == 0
                            ? QImage()
                            : RandomMask(Between(random, 1, 45), Between(random, 1, 35), random);
    QImage slow(width, height, QImage::Format_ARGB32_Premultiplied);
    slow.fill(0);
    const auto under = tilesInto(slow, Between(random, 0, 3));
    plain::LayMaskedImage(slow, enlarged, mask, 0, 0);
    // Now and then the one shape under the image laid again over it, as the magnifier's rim is.
    const bool again = under.size() == 1 && Between(random, 0, 2) == 0;
    if (again) plain::LayRendered(slow, renderings[0], places[0].x(), places[0].y());
    const auto over =
        again ? std::vector<pixels::ShapeCache::Tile>() : tilesInto(slow, Between(random, 0, 2));
    QImage fast = RandomPixels(width, height, random);  // whatever it held is replaced
    pixels::MakeLayers(fast, bare(under), image, mask, runs, again ? bare(under) : bare(over));
    ASSERT_EQ(fast, slow) << "round " << round << ": factor " << factor;
  }
  // Short of one source row or column, the source does not cover the enlargement.
  const QImage source = RandomPixels(10, 10, random);
  EXPECT_TRUE(pixels::Enlargement::Covers(source, {2, 0}, 2, {16, 20}));
  EXPECT_FALSE(pixels::Enlargement::Covers(source, {2, 0}, 2, {17, 20}));
  EXPECT_FALSE(pixels::Enlargement::Covers(source, {0, 1}, 2, {20, 19}));
  EXPECT_FALSE(pixels::Enlargement::Covers(source, {-1, 0}, 2, {4, 4}));
}

TEST(PixelRoutinesTest, TilesLayTheirShapePixelByPixel) {
  std::mt19937 random(3);
  for (int round = 0; round < 2000; ++round) {
    const QImage ground = RandomPixels(Between(random, 1, 40), Between(random, 1, 30), random);
    const QImage rendered = RandomPixels(Between(random, 1, 30), Between(random, 1, 20), random);
    const QPoint at(Between(random, -35, 45), Between(random, -25, 35));
    QImage fast = ground, slow = ground;
    const pixels::ShapeCache::Tile tile = pixels::ShapeCache::MakeTile(at, rendered);
    pixels::LayTile(fast, tile);
    plain::LayRendered(slow, rendered, at.x(), at.y());
    ASSERT_EQ(fast, slow) << "round " << round << " at " << at.x() << ", " << at.y();
    // Placed on clear pixels, as laid on them.
    QImage placed(ground.size(), QImage::Format_ARGB32_Premultiplied), laid = placed;
    placed.fill(0);
    laid.fill(0);
    pixels::PlaceTile(placed, tile);
    plain::LayRendered(laid, rendered, at.x(), at.y());
    ASSERT_EQ(placed, laid) << "placed, round " << round << " at " << at.x() << ", " << at.y();
  }
}

TEST(PixelRoutinesTest, EnlargementInBlocksMatchesPixelByPixel) {
  std::mt19937 random(4);
  for (int round = 0; round < 3000; ++round) {
    const QImage source = RandomPixels(Between(random, 1, 20), Between(random, 1, 20), random);
    const QImage ground = RandomPixels(Between(random, 1, 60), Between(random, 1, 60), random);
    const int factor = Between(random, 1, 5);
    const int sourceX = Between(random, -5, 25), sourceY = Between(random, -5, 25);
    const int x = Between(random, -30, 40), y = Between(random, -30, 40);
    // Mostly whole multiples of the factor, as the program draws, and sometimes not.
    const bool whole = Between(random, 0, 3) > 0;
    const int width = whole ? factor * Between(random, 0, 20) : Between(random, 0, 80);
    const int height = whole ? factor * Between(random, 0, 20) : Between(random, 0, 80);
    // A target sharing its pixels with another picture must leave that one alone.
    QImage fast = ground, slow = ground.copy();
    const QImage before = ground.copy();
    pixels::EnlargeInBlocks(source, sourceX, sourceY, fast, x, y, width, height, factor);
    plain::EnlargeInBlocks(source, sourceX, sourceY, slow, x, y, width, height, factor);
    ASSERT_EQ(fast, slow) << "round " << round << ": factor " << factor << " from " << sourceX << ", "
                          << sourceY << " into " << x << ", " << y << ", " << width << " x " << height;
    ASSERT_EQ(ground, before) << "round " << round << ": the shared picture was written";
  }
}

// Kept fills and mask runs tell pixels apart by their cache key: every way of writing to a picture must
// give it a new one, and a copy keeps the key only while neither writes.
TEST(PixelRoutinesTest, EveryWriteGivesPixelsANewCacheKey) {
  const QImage original = RandomPixels(16, 16, *std::make_unique<std::mt19937>(5));
  const std::vector<std::pair<const char*, void (*)(QImage&)>> writes = {
      {"bits", [](QImage& i) { i.bits()[0] ^= 1; }},
      {"scanLine", [](QImage& i) { i.scanLine(3)[0] ^= 1; }},
      {"fill", [](QImage& i) { i.fill(Qt::red); }},
      {"setPixel", [](QImage& i) { i.setPixel(1, 1, 0xff123456u); }},
      {"painter", [](QImage& i) { QPainter(&i).fillRect(0, 0, 2, 2, Qt::blue); }},
  };
  for (const auto& [what, write] : writes) {
    QImage copy = original;
    ASSERT_EQ(copy.cacheKey(), original.cacheKey()) << what;
    write(copy);
    EXPECT_NE(copy.cacheKey(), original.cacheKey()) << what;
    QImage alone = original.copy();
    const qint64 before = alone.cacheKey();
    write(alone);
    EXPECT_NE(alone.cacheKey(), before) << what << " on pixels of its own";
  }
}

TEST(PixelRoutinesTest, KeptFillsHandOutWhatWasKeptAndForgetTheOldest) {
  pixels::KeptFills kept;
  const auto key = [](int n) {
    return pixels::KeptFills::Key{0, QSize(200, 200), QRect(0, 0, 200, 200), QRgb(n), false};
  };
  std::vector<QImage> fills;
  for (int n = 0; n < 5; ++n) {
    fills.emplace_back(200, 200, QImage::Format_ARGB32_Premultiplied);
    fills.back().fill(QColor::fromRgb(n, 0, 0));
    kept.Keep(key(n), fills.back());
  }
  EXPECT_TRUE(kept.Find(key(0)).isNull());  // four are kept
  for (int n = 1; n < 5; ++n) {
    EXPECT_EQ(kept.Find(key(n)).cacheKey(), fills[static_cast<size_t>(n)].cacheKey());
    EXPECT_TRUE(kept.IsKept(fills[static_cast<size_t>(n)]));
  }
  QImage small(20, 20, QImage::Format_ARGB32_Premultiplied);
  kept.Keep(key(9), small);
  EXPECT_TRUE(kept.Find(key(9)).isNull()) << "small fills are painted again, not kept";
}

}  // namespace
