// Images drawn into a context at their own size are laid pixel by pixel with the mask applied on the
// way; the outcome must be exactly what Qt's painter makes of the masked image, so that these pixels and
// the painter's can be mixed on one picture.
#include "platform/framework/Picture.h"
#include "platform/kit/CGContextMBS.h"
#include "platform/kit/CGFunctions.h"
#include "tests/support/PlainPixels.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <random>

namespace {

using kit::CGContextMBS;
using kit::CGMakeRectMBS;

using testing_support::plain::RandomMask;
using testing_support::plain::RandomPixels;

framework::Ref<framework::Picture> AsPicture(const QImage& pixels) {
  return framework::New<framework::Picture>(pixels);
}

TEST(ImageLayingTest, MaskedImagesAtTheirOwnSizeMatchQtsPainter) {
  testing_support::EnsureQtApp();
  struct Case {
    const char* what;
    int left, bottom;           // the rectangle's origin in the context's y-up space
    int maskWidth, maskHeight;  // 0: no mask
  };
  const Case cases[] = {
      {"inside, a mask of the same size", 7, 5, 61, 37},
      {"cut by the left and bottom edges", -13, -9, 61, 37},
      {"cut by the right and top edges", 40, 30, 61, 37},
      {"a smaller mask: the rest shows whole", 3, 4, 29, 20},
      {"a larger mask", 3, 4, 90, 70},
      {"no mask", 10, 10, 0, 0},
      {"wholly off the picture", 200, 10, 61, 37},
  };
  std::mt19937 random(12345);
  // One context throughout: what it remembers of one mask must not show through another.
  CGContextMBS context(80, 60);
  const auto check = [&](const QImage& over, const framework::Ref<framework::Picture>& mask, int left,
                         int bottom) {
    const QImage ground = RandomPixels(80, 60, random);
    context.Reset(80, 60);
    // Laid on a clear picture, a picture is its own pixels.
    context.DrawPicture(kit::CGCreateImageMBS(AsPicture(ground), nullptr), CGMakeRectMBS(0, 0, 80, 60));
    ASSERT_EQ(context.Picture(), ground);
    context.DrawPicture(kit::CGCreateImageMBS(AsPicture(over), mask), CGMakeRectMBS(left, bottom, 61, 37));

    QImage expected = ground;
    QPainter painter(&expected);
    painter.drawImage(left, 60 - bottom - 37,
                      framework::Picture::Composed(over, mask ? mask->Pixels() : QImage()));
    painter.end();
    EXPECT_EQ(context.Picture(), expected);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    check(RandomPixels(61, 37, random),
          c.maskWidth ? AsPicture(RandomMask(c.maskWidth, c.maskHeight, random)) : nullptr, c.left, c.bottom);
  }

  SCOPED_TRACE("a mask drawn on between two drawings through it");
  const framework::Ref<framework::Picture> mask = AsPicture(RandomMask(61, 37, random));
  const QImage over = RandomPixels(61, 37, random);
  check(over, mask, 5, 5);
  QPainter(&mask->MutablePixels()).fillRect(10, 10, 30, 15, Qt::black);
  check(over, mask, 5, 5);
}

}  // namespace

namespace {

// A translucent anti-aliased shape: a triangle with a triangular hole, filled.
void Shape(CGContextMBS& context) {
  context.SetRGBFillColor(0.2f, 0.6f, 0.9f, 0.7f);
  context.BeginPath();
  context.MoveToPoint(5.5f, 3);
  context.AddLineToPoint(74, 10.25f);
  context.AddLineToPoint(30.75f, 57);
  context.ClosePath();
  context.MoveToPoint(20, 12);
  context.AddLineToPoint(36.5f, 40);
  context.AddLineToPoint(50, 14.5f);
  context.ClosePath();
  context.FillPath();
}

// The same shape painted by Qt straight onto pixels of an 80 x 60 picture (rows run downwards).
void PaintShape(QImage& pixels) {
  QPainterPath path;
  path.moveTo(5.5, 60 - 3);
  path.lineTo(74, 60 - 10.25);
  path.lineTo(30.75, 60 - 57);
  path.closeSubpath();
  path.moveTo(20, 60 - 12);
  path.lineTo(36.5, 60 - 40);
  path.lineTo(50, 60 - 14.5);
  path.closeSubpath();
  QPainter painter(&pixels);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(path, QColor::fromRgbF(0.2f, 0.6f, 0.9f, 0.7f));
}

// A shape is rendered once into a tile and laid from it afterwards; laid over other pixels, the first
// time and again, it must be exactly what Qt's painter draws there.
TEST(ImageLayingTest, ShapesLaidFromTheirTilesMatchQtsPainter) {
  testing_support::EnsureQtApp();
  std::mt19937 random(777);
  CGContextMBS context(80, 60);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "rendered" : "laid from the kept tile");
    const QImage ground = RandomPixels(80, 60, random);
    context.Reset(80, 60);
    context.DrawPicture(kit::CGCreateImageMBS(AsPicture(ground), nullptr), CGMakeRectMBS(0, 0, 80, 60));
    Shape(context);
    QImage expected = ground;
    PaintShape(expected);
    EXPECT_EQ(context.Picture(), expected);
  }
}

// The magnifier's order: a kept shape on a clear picture, then a masked picture of the window's size over
// it, then the shape again. Over kept shapes alone the picture is made with the image in one pass; it must
// be what the painter makes of the shape, the masked image over it and the shape again.
TEST(ImageLayingTest, AMaskedPictureOverKeptShapesMatchesQtsPainter) {
  testing_support::EnsureQtApp();
  std::mt19937 random(778);
  CGContextMBS context(80, 60);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const QImage over = RandomPixels(80, 60, random);
    const framework::Ref<framework::Picture> mask = AsPicture(RandomMask(80, 60, random));
    context.Reset(80, 60);
    Shape(context);
    context.Flush();
    context.DrawPicture(kit::CGCreateImageMBS(AsPicture(over), mask), CGMakeRectMBS(0, 0, 80, 60));
    Shape(context);

    QImage expected(80, 60, QImage::Format_ARGB32_Premultiplied);
    expected.fill(0);
    PaintShape(expected);
    QPainter(&expected).drawImage(0, 0, framework::Picture::Composed(over, mask->Pixels()));
    PaintShape(expected);
    EXPECT_EQ(context.Picture(), expected);
  }
}

}  // namespace

namespace {

// The magnifier's picture as it makes it at each scale: a capture of half its size enlarged two times
// onto the whole of a new picture, which holds the enlargement rather than its pixels. Drawn into a
// context between the rim and the rim again, and read for saving, it must give exactly the pixels of the
// same picture made at once.
TEST(ImageLayingTest, AnEnlargementHeldByAPictureGivesThePixelsOfOneMadeAtOnce) {
  testing_support::EnsureQtApp();
  std::mt19937 random(779);
  for (const double factor : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(factor);
    const desktop::DeviceScale scale{factor};
    const QSize device(scale.toDevice(80), scale.toDevice(60));
    const auto shot = framework::New<framework::Picture>(
        RandomPixels(device.width() / 2, device.height() / 2, random), 40, 30, scale);
    const auto held = framework::New<framework::Picture>(80, 60, 32, scale);
    held->Graphics()->DrawPicture(shot, 0, 0, 80, 60, 0, 0, 40, 30);
    ASSERT_NE(held->HeldEnlargement(), nullptr) << "the enlargement is held, not made";
    QImage made =
        framework::Graphics::FilledPixels(device.width(), device.height(), framework::RGB(255, 255, 255));
    testing_support::plain::EnlargeInBlocks(shot->Pixels(), 0, 0, made, 0, 0, device.width(), device.height(),
                                            2);
    const auto eager = framework::New<framework::Picture>(made, 80, 60, scale);
    const framework::Ref<framework::Picture> mask =
        AsPicture(RandomMask(device.width(), device.height(), random));

    const auto drawn = [&](const framework::Ref<framework::Picture>& picture) {
      CGContextMBS context(80, 60, scale);
      Shape(context);
      context.Flush();
      context.DrawPicture(kit::CGCreateImageMBS(picture, mask), CGMakeRectMBS(0, 0, 80, 60));
      Shape(context);
      return context.Picture();
    };
    EXPECT_EQ(drawn(held), drawn(eager));
    EXPECT_NE(held->HeldEnlargement(), nullptr) << "drawing it did not make it";
    EXPECT_EQ(held->Pixels(), made);
    EXPECT_EQ(held->HeldEnlargement(), nullptr);
  }
}

}  // namespace
