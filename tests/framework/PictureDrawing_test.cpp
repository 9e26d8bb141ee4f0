// Drawing into pictures: the block enlargement and whole-picture fills.
#include "platform/framework/Graphics.h"
#include "platform/framework/Picture.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>

using namespace framework;

namespace {

// A picture whose every pixel is different and opaque.
Ref<Picture> Numbered(int width, int height) {
  QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.setPixel(x, y, 0xFF000000u | (x << 12) | y);
  return New<Picture>(pixels);
}

class PictureDrawingTest : public ::testing::Test {
 protected:
  PictureDrawingTest() { testing_support::EnsureQtApp(); }
};

struct Enlargement {
  const char* what;
  int x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight;
};

// What an enlargement by a whole factor means, pixel by pixel: each target pixel of the destination
// rectangle takes the source pixel it lies over, and keeps its own where that pixel is off the source.
QImage EnlargedByDefinition(QImage target, const QImage& source, const Enlargement& e) {
  const int factor = e.width / e.sourceWidth;
  for (int ty = std::max(0, e.y); ty < std::min(target.height(), e.y + e.height); ++ty) {
    for (int tx = std::max(0, e.x); tx < std::min(target.width(), e.x + e.width); ++tx) {
      const int sx = e.sourceX + (tx - e.x) / factor, sy = e.sourceY + (ty - e.y) / factor;
      if (sx >= 0 && sy >= 0 && sx < source.width() && sy < source.height())
        target.setPixel(tx, ty, source.pixel(sx, sy));
    }
  }
  return target;
}

TEST_F(PictureDrawingTest, WholeFactorEnlargementMakesBlocksOfEachSourcePixel) {
  const std::vector<Enlargement> cases = {
      {"two times onto the whole picture", 0, 0, 40, 30, 0, 0, 20, 15},
      {"three times, part of the source", 1, 2, 30, 24, 3, 4, 10, 8},
      {"cut by the left and top edges", -5, -3, 40, 30, 0, 0, 20, 15},
      {"cut by the right and bottom edges", 27, 19, 40, 30, 0, 0, 20, 15},
      {"source rectangle partly off the source", 0, 0, 40, 30, -3, 10, 20, 15},
      {"source rectangle wholly off the source", 0, 0, 40, 30, 25, 0, 20, 15},
      {"same size", 4, 4, 10, 10, 2, 2, 10, 10},
      {"five times, odd offsets", -7, 3, 35, 25, 1, 1, 7, 5},
  };
  const Ref<Picture> source = Numbered(20, 15);
  for (const Enlargement& e : cases) {
    SCOPED_TRACE(e.what);
    const Ref<Picture> target = NewPicture(40, 30, 32);
    const QImage expected = EnlargedByDefinition(target->Pixels(), source->Pixels(), e);
    target->Graphics()->DrawPicture(source, e.x, e.y, e.width, e.height, e.sourceX, e.sourceY, e.sourceWidth,
                                    e.sourceHeight);
    EXPECT_EQ(target->Pixels(), expected);
  }
}

TEST_F(PictureDrawingTest, NewPicturesAreWhiteAndEachKeepsItsOwnPixels) {
  const Ref<Picture> first = NewPicture(300, 200, 32);
  const Ref<Picture> second = NewPicture(300, 200, 32);
  const Ref<Picture> third = NewPicture(300, 200, 32);
  QImage white(300, 200, QImage::Format_ARGB32_Premultiplied);
  white.fill(Qt::white);
  ASSERT_EQ(first->Pixels(), white);

  // Drawn on wholly, in part, and written to directly: the others stay white.
  first->Graphics()->DrawPicture(Numbered(150, 100), 0, 0, 300, 200, 0, 0, 150, 100);
  second->Graphics()->DrawPicture(Numbered(150, 100), 10, 10, 30, 20, 0, 0, 15, 10);
  third->MutablePixels().setPixel(5, 5, qRgb(1, 2, 3));
  EXPECT_EQ(first->Pixels().pixel(299, 199), Numbered(150, 100)->Pixels().pixel(149, 99));
  EXPECT_EQ(second->Pixels().pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(second->Pixels().pixel(10, 10), Numbered(1, 1)->Pixels().pixel(0, 0));
  EXPECT_EQ(third->Pixels().pixel(5, 5), qRgb(1, 2, 3));
  EXPECT_EQ(NewPicture(300, 200, 32)->Pixels(), white);
}

// The magnifier's mask, made again and again: a new mask filled white, then a black disc on it.
Ref<Picture> DiscMask(int width, int height) {
  const Ref<Picture> picture = NewPicture(width, height, 32);
  const Ref<Graphics> g = picture->Mask(true)->Graphics();
  g->ForeColor(RGB(255, 255, 255));
  g->FillRect(0, 0, width, height);
  g->ForeColor(RGB(0, 0, 0));
  g->FillOval(0, 0, width, height);
  return picture->Mask(false);
}

QImage PaintedDisc(int width, int height) {
  QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::white);
  QPainter painter(&pixels);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawEllipse(QRectF(0, 0, width, height));
  return pixels;
}

TEST_F(PictureDrawingTest, MasksMadeAgainHaveTheSamePixelsAsPaintedOnesAndStayApart) {
  QImage black(400, 300, QImage::Format_ARGB32_Premultiplied);
  black.fill(Qt::black);
  EXPECT_EQ(NewPicture(400, 300, 32)->Mask(true)->Pixels(), black) << "a new mask shows everything";

  const Ref<Picture> first = DiscMask(400, 300);
  EXPECT_EQ(first->Pixels(), PaintedDisc(400, 300));

  // Drawing on one mask, or writing to it, changes neither the next mask made the same way nor one made
  // before.
  const Ref<Picture> second = DiscMask(400, 300);
  second->Graphics()->ForeColor(RGB(255, 0, 0));
  second->Graphics()->FillRect(10, 10, 20, 20);
  second->Graphics()->FillOval(100, 100, 50, 50);
  second->MutablePixels().setPixel(399, 0, qRgb(0, 255, 0));
  second->Graphics()->ForeColor(RGB(0, 0, 0));
  second->Graphics()->FillOval(0, 0, 400, 300);  // on a ground of its own now
  const Ref<Picture> third = DiscMask(400, 300);
  EXPECT_EQ(first->Pixels(), PaintedDisc(400, 300));
  EXPECT_EQ(third->Pixels(), PaintedDisc(400, 300));
  EXPECT_EQ(second->Pixels().pixel(15, 15), qRgb(255, 0, 0));
  EXPECT_EQ(second->Pixels().pixel(399, 0), qRgb(0, 255, 0));

  // The same disc on another ground: a new mask, still all black.
  const Ref<Picture> unfilled = NewPicture(400, 300, 32)->Mask(true);
  unfilled->Graphics()->FillOval(0, 0, 400, 300);
  EXPECT_EQ(unfilled->Pixels(), black);

  // Other sizes and boxes, and sizes taking turns, each get their own disc.
  for (int round = 0; round < 2; ++round) {
    for (int size : {200, 800, 333}) {
      SCOPED_TRACE(std::to_string(size));
      EXPECT_EQ(DiscMask(size, size)->Pixels(), PaintedDisc(size, size));
    }
  }
  const Ref<Picture> offCentre = NewPicture(300, 300, 32);
  const Ref<Graphics> g = offCentre->Graphics();
  g->FillOval(10, 20, 100, 50);
  QImage expected(300, 300, QImage::Format_ARGB32_Premultiplied);
  expected.fill(Qt::white);
  QPainter painter(&expected);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawEllipse(QRectF(10, 20, 100, 50));
  painter.end();
  EXPECT_EQ(offCentre->Pixels(), expected);
}

}  // namespace
