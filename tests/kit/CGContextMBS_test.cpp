#include "platform/kit/CGContextMBS.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Picture.h"
#include "platform/kit/CGFunctions.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <numbers>

namespace {

using kit::CGContextMBS;
using kit::CGMakeRectMBS;

// A 100 x 100 context; picture rows run downwards, so context y maps to row 99 - y for a pixel.
class ContextTest : public ::testing::Test {
 protected:
  ContextTest() { testing_support::EnsureQtApp(); }

  QRgb At(int x, int contextY) const { return context.Picture().pixel(x, 99 - contextY); }
  int AlphaAt(int x, int contextY) const { return qAlpha(At(x, contextY)); }

  CGContextMBS context{100, 100};
};

TEST_F(ContextTest, OriginIsBottomLeftWithYUpwards) {
  context.SetRGBFillColor(1, 0, 0, 1);
  context.FillRect(CGMakeRectMBS(10, 70, 20, 20));
  // Context rows 70 to 89 are picture rows 10 to 29: the top part of the picture.
  const QImage& picture = context.Picture();
  EXPECT_EQ(picture.pixel(15, 15), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(picture.pixel(15, 75)), 0);
  EXPECT_EQ(qAlpha(picture.pixel(15, 29)), 255);
  EXPECT_EQ(qAlpha(picture.pixel(15, 30)), 0);
}

TEST_F(ContextTest, ClearRectLeavesFullTransparencyWhateverTheColours) {
  context.SetRGBFillColor(0.2f, 0.4f, 0.6f, 1);
  context.FillRect(CGMakeRectMBS(0, 0, 100, 100));
  context.SetRGBFillColor(1, 1, 1, 1);
  context.ClearRect(CGMakeRectMBS(20, 20, 30, 30));
  EXPECT_EQ(At(25, 25), 0u);  // every channel 0, not a transparent colour
  EXPECT_EQ(At(49, 49), 0u);
  EXPECT_EQ(AlphaAt(19, 25), 255);
  EXPECT_EQ(AlphaAt(50, 25), 255);

  // Moved by the transform, as every rectangle is.
  context.TranslateCTM(60, 0);
  context.ClearRect(CGMakeRectMBS(0, 60, 10, 10));
  EXPECT_EQ(At(65, 65), 0u);
  EXPECT_EQ(AlphaAt(5, 65), 255);

  // The whole picture.
  context.ClearRect(CGMakeRectMBS(-60, 0, 100, 100));
  context.TranslateCTM(-60, 0);
  context.ClearRect(CGMakeRectMBS(0, 0, 100, 100));
  const QImage& picture = context.Picture();
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(picture.pixel(x, y), 0u) << x << "," << y;
}

TEST_F(ContextTest, PathKeepsTheTransformOfWhenPointsWereAddedAndStrokesWithTheCurrentWidth) {
  // An ellipse made by scaling a unit circle, then stroked after the scale is undone: the path stays
  // an ellipse of radii 40 and 20 about (50, 50), while the line is 4 pixels wide, not 4 x 40.
  const auto pi = static_cast<float>(std::numbers::pi);
  context.SaveGState();
  context.TranslateCTM(50, 50);
  context.ScaleCTM(40, 20);
  context.MoveToPoint(1, 0);
  context.AddArc(0, 0, 1, 0, 2 * pi, false);
  context.ClosePath();
  context.RestoreGState();
  context.SetLineWidth(4);
  context.StrokePath();

  EXPECT_EQ(AlphaAt(89, 50), 255);  // right end of the ellipse, 88 to 92
  EXPECT_EQ(AlphaAt(50, 69), 255);  // top, 68 to 72
  EXPECT_EQ(AlphaAt(50, 30), 255);  // bottom
  EXPECT_EQ(AlphaAt(95, 50), 0);
  EXPECT_EQ(AlphaAt(50, 75), 0);
  EXPECT_EQ(AlphaAt(50, 50), 0);  // the inside is not filled
  EXPECT_EQ(AlphaAt(84, 50), 0);
}

TEST_F(ContextTest, ArcsGoTheWayTheyAreAsked) {
  struct Case {
    float start, end;
    bool clockwise;
    bool top, bottom;  // whether the arc passes the circle's top and bottom
  };
  const auto half = static_cast<float>(std::numbers::pi);
  for (const Case& c : {Case{0, half, false, true, false}, Case{0, half, true, false, true},
                        Case{half, 0, false, false, true}, Case{0, 2 * half, false, true, true}}) {
    CGContextMBS arc(100, 100);
    arc.SetLineWidth(4);
    arc.BeginPath();
    arc.AddArc(50, 50, 30, c.start, c.end, c.clockwise);
    arc.StrokePath();
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << (c.clockwise ? " clockwise" : ""));
    EXPECT_EQ(qAlpha(arc.Picture().pixel(50, 99 - 80)) == 255, c.top);
    EXPECT_EQ(qAlpha(arc.Picture().pixel(50, 99 - 20)) == 255, c.bottom);
  }
}

TEST_F(ContextTest, LinesNeedACurrentPoint) {
  context.BeginPath();
  context.AddLineToPoint(90, 90);
  context.AddLineToPoint(10, 90);
  context.SetLineWidth(6);
  context.StrokePath();
  EXPECT_EQ(AlphaAt(50, 90), 0);

  // A filled path uses the non-zero rule: a square drawn twice in the same direction stays filled.
  context.BeginPath();
  for (int turn = 0; turn < 2; ++turn) {
    context.MoveToPoint(10, 10);
    context.AddLineToPoint(40, 10);
    context.AddLineToPoint(40, 40);
    context.AddLineToPoint(10, 40);
    context.ClosePath();
  }
  context.FillPath();
  EXPECT_EQ(AlphaAt(25, 25), 255);
  // Stroking and filling consume the path.
  context.SetRGBFillColor(1, 0, 0, 1);
  context.FillPath();
  EXPECT_EQ(At(25, 25), qRgb(0, 0, 0));
}

TEST_F(ContextTest, SavedStateHoldsTransformColoursAndLineWidth) {
  context.SetRGBFillColor(1, 0, 0, 1);
  context.SetRGBStrokeColor(0, 1, 0, 1);
  context.SetLineWidth(3);
  context.SaveGState();
  context.TranslateCTM(50, 0);
  context.SetRGBFillColor(0, 0, 1, 0.5f);
  context.SetRGBStrokeColor(0, 0, 1, 0.5f);
  context.SetLineWidth(9);
  context.RestoreGState();
  context.RestoreGState();  // nothing saved: no change
  EXPECT_EQ(context.FillColor(), (CGContextMBS::RGBA{1, 0, 0, 1}));
  EXPECT_EQ(context.StrokeColor(), (CGContextMBS::RGBA{0, 1, 0, 1}));
  EXPECT_EQ(context.LineWidth(), 3);
  context.FillRect(CGMakeRectMBS(0, 0, 10, 10));
  EXPECT_EQ(At(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(AlphaAt(55, 5), 0);
}

TEST_F(ContextTest, ColourValuesOutsideTheRangeArePinnedWhenDrawing) {
  struct Case {
    CGContextMBS::RGBA colour;
    QRgb expected;  // premultiplied
  };
  for (const Case& c :
       {Case{{2, -1, 1, 1.5f}, qRgba(255, 0, 255, 255)}, Case{{1, 1, 1, -0.5f}, qRgba(0, 0, 0, 0)},
        Case{{1, 0, 0, 0.5f}, qRgba(128, 0, 0, 128)}}) {
    CGContextMBS one(4, 4);
    one.SetRGBFillColor(c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
    one.FillRect(CGMakeRectMBS(0, 0, 4, 4));
    EXPECT_EQ(one.FillColor(), c.colour);  // kept as given
    const QRgb p = one.Picture().pixel(1, 1);
    EXPECT_NEAR(qRed(p), qRed(c.expected), 1);
    EXPECT_NEAR(qGreen(p), qGreen(c.expected), 1);
    EXPECT_NEAR(qBlue(p), qBlue(c.expected), 1);
    EXPECT_NEAR(qAlpha(p), qAlpha(c.expected), 1);
  }
}

TEST_F(ContextTest, StrokeRectIsCentredOnTheRectangleEdges) {
  context.SetLineWidth(4);
  context.StrokeRect(CGMakeRectMBS(20, 20, 40, 40));
  EXPECT_EQ(AlphaAt(18, 40), 255);
  EXPECT_EQ(AlphaAt(21, 40), 255);
  EXPECT_EQ(AlphaAt(17, 40), 0);
  EXPECT_EQ(AlphaAt(22, 40), 0);
  EXPECT_EQ(AlphaAt(40, 40), 0);
}

TEST_F(ContextTest, TextIsUprightAboveItsBaselineInTheFillColour) {
  context.SetRGBFillColor(1, 0, 0, 1);
  context.SetRGBStrokeColor(0, 0, 1, 1);
  context.SelectFont("Helvetica", 40, 1);
  context.ShowTextAtPoint("T", 20, 30);
  const QImage& picture = context.Picture();
  int top = -1, bottom = -1;
  for (int row = 0; row < 100; ++row) {
    for (int x = 0; x < 100; ++x) {
      const QRgb p = picture.pixel(x, row);
      if (qAlpha(p) == 0) continue;
      EXPECT_EQ(qBlue(p), 0);  // never the stroke colour
      if (top < 0) top = row;
      bottom = row;
    }
  }
  ASSERT_GE(top, 0);
  // The baseline is context row 30, picture row 69; the glyph stands on it.
  EXPECT_LE(bottom, 70);
  EXPECT_LT(top, 60);
  auto inkIn = [&](int row) {
    int n = 0;
    for (int x = 0; x < 100; ++x) n += qAlpha(picture.pixel(x, row)) > 128;
    return n;
  };
  // A "T" is wide at its top (the bar) and narrow at its foot: upside down it would be the other way.
  EXPECT_GT(inkIn(top + 1), 2 * inkIn(bottom - 1));
}

TEST_F(ContextTest, PicturesAreDrawnUprightIntoTheirRectangle) {
  QImage source(10, 10, QImage::Format_ARGB32_Premultiplied);
  source.fill(Qt::blue);
  QPainter(&source).fillRect(0, 0, 10, 5, Qt::red);  // top half red
  auto image = framework::New<kit::CGImageMBS>(source);
  context.DrawPicture(image, CGMakeRectMBS(10, 10, 10, 10));
  EXPECT_EQ(At(15, 19), qRgb(255, 0, 0));
  EXPECT_EQ(At(15, 15), qRgb(255, 0, 0));
  EXPECT_EQ(At(15, 14), qRgb(0, 0, 255));
  EXPECT_EQ(At(15, 10), qRgb(0, 0, 255));
  EXPECT_EQ(AlphaAt(15, 20), 0);
  EXPECT_EQ(AlphaAt(15, 9), 0);

  context.DrawPicture(image, CGMakeRectMBS(50, 50, 20, 40));  // scaled
  EXPECT_EQ(At(60, 85), qRgb(255, 0, 0));
  EXPECT_EQ(At(60, 55), qRgb(0, 0, 255));
}

TEST_F(ContextTest, CreatedImageShowsThePictureWhereTheMaskIsBlackOnly) {
  auto picture = framework::NewPicture(20, 20, 32);
  picture->MutablePixels().fill(Qt::red);
  auto mask = framework::NewPicture(20, 20, 32);
  mask->MutablePixels().fill(Qt::white);
  QPainter(&mask->MutablePixels()).fillRect(0, 0, 10, 20, Qt::black);  // left half shows
  auto image = kit::CGCreateImageMBS(picture, mask);
  EXPECT_EQ(image->Pixels().pixel(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(image->Pixels().pixel(15, 5), 0u);

  context.SetRGBFillColor(0, 1, 0, 1);
  context.FillRect(CGMakeRectMBS(0, 0, 100, 100));
  context.DrawPicture(image, CGMakeRectMBS(0, 0, 20, 20));
  EXPECT_EQ(At(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(At(15, 5), qRgb(0, 255, 0));  // white mask: the window as it was

  // A smaller mask hides only what it covers; no mask shows everything.
  auto small = framework::NewPicture(5, 5, 32);
  small->MutablePixels().fill(Qt::white);
  auto partly = kit::CGCreateImageMBS(picture, small);
  EXPECT_EQ(qAlpha(partly->Pixels().pixel(2, 2)), 0);
  EXPECT_EQ(partly->Pixels().pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(kit::CGCreateImageMBS(picture, nullptr)->Pixels().pixel(15, 5), qRgb(255, 0, 0));
  EXPECT_THROW(kit::CGCreateImageMBS(nullptr, mask), framework::NilObjectException);
}

TEST_F(ContextTest, NilRectanglesAndImagesThrow) {
  EXPECT_THROW(context.FillRect(nullptr), framework::NilObjectException);
  EXPECT_THROW(context.ClearRect(nullptr), framework::NilObjectException);
  EXPECT_THROW(context.DrawPicture(nullptr, CGMakeRectMBS(0, 0, 1, 1)), framework::NilObjectException);
}

TEST_F(ContextTest, NothingReachesTheSurfaceBeforeFlushAndAnUnchangedPictureIsNotSentAgain) {
  desktop::VirtualDesktop desk({200, 200});
  auto surface = desk.createOverlay({0, 0, 100, 100});
  auto* overlay = static_cast<desktop::VirtualOverlay*>(surface.get());
  context.SetSurface(surface.get());
  context.SetRGBFillColor(1, 0, 0, 1);
  context.FillRect(CGMakeRectMBS(0, 0, 50, 50));
  EXPECT_EQ(overlay->presentCount(), 0);

  context.Flush();
  ASSERT_EQ(overlay->presentCount(), 1);
  EXPECT_EQ(overlay->picture(), context.Picture());
  EXPECT_EQ(overlay->picture().pixel(10, 90), qRgb(255, 0, 0));

  context.Flush();
  EXPECT_EQ(overlay->presentCount(), 1);

  // Drawing after a flush does not touch what the surface was given.
  context.FillRect(CGMakeRectMBS(50, 50, 50, 50));
  EXPECT_EQ(qAlpha(overlay->picture().pixel(60, 10)), 0);
  context.Flush();
  EXPECT_EQ(overlay->presentCount(), 2);
  EXPECT_EQ(overlay->picture().pixel(60, 10), qRgb(255, 0, 0));
  context.SetSurface(nullptr);
}

TEST_F(ContextTest, RecordingKeepsEveryCallWithItsExactArguments) {
  auto recording = std::make_shared<CGContextMBS::Recording>();
  context.SetRecording(recording);
  context.SetRGBFillColor(0.7843137f, 0.1f, 0, 0.7058824f);
  context.AddArc(0, 0, 1, 0, 6.2831855f, false);
  context.SelectFont("Helvetica", 36, 1);
  context.ShowTextAtPoint("Ox", 10, 64);
  context.SetRecording(nullptr);
  context.Flush();

  ASSERT_EQ(recording->size(), 4u);
  EXPECT_EQ((*recording)[0].name, "SetRGBFillColor");
  EXPECT_EQ((*recording)[0].args, (std::vector<double>{0.7843137f, 0.1f, 0, 0.7058824f}));
  EXPECT_EQ((*recording)[1].args, (std::vector<double>{0, 0, 1, 0, 6.2831855f, 0}));
  EXPECT_EQ((*recording)[2].text, "Helvetica");
  EXPECT_EQ((*recording)[2].args, (std::vector<double>{36, 1}));
  EXPECT_EQ((*recording)[3].text, "Ox");
}

// An oval path the way the overlays add ovals: an arc of a unit circle under a scale, about (x, 68.5).
struct Oval {
  float x = 30.5f;
  float scaleY = 17.5f;
  float radius = 1;
  float start = 0;
  float end = 6.2831855f;
  bool clockwise = false;
  bool close = true;
};
void AddOval(CGContextMBS& c, const Oval& oval) {
  c.SaveGState();
  c.TranslateCTM(oval.x, 68.5f);
  c.ScaleCTM(17.5f, oval.scaleY);
  c.MoveToPoint(1, 0);
  c.AddArc(0, 0, oval.radius, oval.start, oval.end, oval.clockwise);
  if (oval.close) c.ClosePath();
  c.RestoreGState();
}

// A ring about (30.5, 68.5), drawn the way the overlays draw ovals.
void Ring(CGContextMBS& c, float lineWidth, bool fill) {
  c.SetLineWidth(lineWidth);
  c.BeginPath();
  AddOval(c, {});
  if (fill) {
    c.FillPath();
  } else {
    c.StrokePath();
  }
}

// Shapes drawn again are laid from rendered tiles; each of these changes must give new pixels, the same
// as a context that never drew anything before.
TEST_F(ContextTest, RedrawnShapesMatchFreshDrawingWhateverChanged) {
  struct Variant {
    const char* what;
    int height;
    std::function<void(CGContextMBS&)> draw;
  };
  const auto ring = Ring;
  const std::vector<Variant> variants = {
      {"the same ring", 100, [&](CGContextMBS& c) { ring(c, 5, false); }},
      {"another colour", 100,
       [&](CGContextMBS& c) {
         c.SetRGBStrokeColor(1, 0, 0, 0.7f);
         ring(c, 5, false);
       }},
      {"another width", 100, [&](CGContextMBS& c) { ring(c, 6, false); }},
      {"filled", 100, [&](CGContextMBS& c) { ring(c, 5, true); }},
      {"stroked under a scale", 100,
       [&](CGContextMBS& c) {
         c.SetLineWidth(5);
         c.BeginPath();
         c.MoveToPoint(10, 10);
         c.AddLineToPoint(60, 10);
         c.ScaleCTM(1, 3);  // the same path, three times as thick
         c.StrokePath();
       }},
      {"a lower picture", 80, [&](CGContextMBS& c) { ring(c, 5, false); }},
      {"over other pixels", 100,
       [&](CGContextMBS& c) {
         c.SetRGBFillColor(0, 0.5f, 1, 0.5f);
         c.FillRect(CGMakeRectMBS(0, 0, 60, 60));
         c.SetRGBStrokeColor(1, 1, 0, 0.8f);
         ring(c, 5, false);
       }},
  };
  CGContextMBS reused(100, 100);
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    reused.Reset(100, 100);
    ring(reused, 5, false);
    reused.StrokePath();
    reused.SetLineWidth(5);
    reused.BeginPath();
    reused.MoveToPoint(10, 10);
    reused.AddLineToPoint(60, 10);
    reused.StrokePath();
    reused.Reset(100, v.height);
    v.draw(reused);
    CGContextMBS fresh(100, v.height);
    v.draw(fresh);
    EXPECT_EQ(reused.Picture(), fresh.Picture());
  }
}

// A path is built once for the calls that make it and handed out again for the same calls. Each of
// these differs from the ring in one thing that changes the path, or in the order of calls; built after
// the ring, and after each other in turn more often than paths are kept, each must give what a context
// that never built a path makes of it.
TEST_F(ContextTest, PathsBuiltBeforeAreOnlyReusedForTheSameCalls) {
  struct Variant {
    const char* what;
    std::function<void(CGContextMBS&)> path;
  };
  const auto oval = [](Oval o) { return [o](CGContextMBS& c) { AddOval(c, o); }; };
  const float half = 3.1415927f;
  const std::vector<Variant> variants = {
      {"the ring", oval({})},
      {"moved by a quarter pixel", oval({.x = 30.75f})},
      {"under another scale", oval({.scaleY = 12})},
      {"another radius", oval({.radius = 0.8f})},
      {"half a turn", oval({.end = half})},
      {"half a turn clockwise", oval({.end = half, .clockwise = true})},
      {"not closed", oval({.end = half, .close = false})},
      {"a line before any point, then a closed point, then a curve and a line",
       [](CGContextMBS& c) {
         c.AddLineToPoint(90, 90);
         c.MoveToPoint(20, 20);
         c.ClosePath();
         c.AddQuadCurveToPoint(50, 90, 80, 20);
         c.AddLineToPoint(20, 20);
       }},
  };
  const auto stroke = [](CGContextMBS& c, const std::function<void(CGContextMBS&)>& path) {
    c.SetLineWidth(5);
    c.BeginPath();
    path(c);
    c.StrokePath();
  };
  CGContextMBS reused(100, 100);
  for (int round = 0; round < 2; ++round) {
    for (const Variant& v : variants) {
      SCOPED_TRACE(testing::Message() << v.what << ", round " << round);
      reused.Reset(100, 100);
      stroke(reused, variants.front().path);
      reused.Reset(100, 100);
      stroke(reused, v.path);
      CGContextMBS fresh(100, 100);
      stroke(fresh, v.path);
      EXPECT_EQ(reused.Picture(), fresh.Picture());
    }
  }
}

TEST_F(ContextTest, ShapesTooBigToKeepAreDrawnAllTheSame) {
  CGContextMBS big(1600, 1600);
  big.SetLineWidth(10);
  big.BeginPath();
  big.AddArc(800, 800, 790, 0, 6.2831855f, false);
  big.StrokePath();
  EXPECT_EQ(qAlpha(big.Picture().pixel(800, 10)), 255);
  EXPECT_EQ(qAlpha(big.Picture().pixel(1590, 800)), 255);
  EXPECT_EQ(qAlpha(big.Picture().pixel(800, 800)), 0);
}

TEST_F(ContextTest, ResetGivesATransparentPictureOfTheNewSizeAndAFreshState) {
  context.SetRGBFillColor(1, 0, 0, 1);
  context.FillRect(CGMakeRectMBS(0, 0, 100, 100));
  context.TranslateCTM(30, 30);
  context.SetLineWidth(7);
  context.SaveGState();
  context.Reset(40, 20);
  EXPECT_EQ(context.Picture().size(), QSize(40, 20));
  EXPECT_EQ(context.Picture().pixel(5, 5), 0u);
  EXPECT_EQ(context.LineWidth(), 1);
  EXPECT_EQ(context.FillColor(), (CGContextMBS::RGBA{0, 0, 0, 1}));
  context.FillRect(CGMakeRectMBS(0, 0, 1, 1));  // the transform is the identity again
  EXPECT_EQ(context.Picture().pixel(0, 19), qRgb(0, 0, 0));

  context.Reset(0, 10);  // an empty picture takes drawing without effect
  context.FillRect(CGMakeRectMBS(0, 0, 1, 1));
  EXPECT_TRUE(context.Picture().isNull());
}

}  // namespace

namespace {

// Calls of a frame, for the tests that draw frame after frame into one context.
using Step = std::function<void(CGContextMBS&)>;
const Step line = [](CGContextMBS& c) {
  c.SetLineWidth(3);
  c.BeginPath();
  c.MoveToPoint(5, 5);
  c.AddLineToPoint(90, 40);
  c.StrokePath();
};
const Step clearAll = [](CGContextMBS& c) { c.ClearRect(CGMakeRectMBS(0, 0, 100, 100)); };

// The ring as the program draws it at every pointer movement: the window placed again (a reset
// picture), the ring stroked and flushed twice. Pictures made only of kept shapes are made once and
// handed out again; whatever is drawn on them afterwards must not reach a picture handed out before,
// and every flush must give the surface exactly what a fresh context makes of the same calls.
TEST_F(ContextTest, PicturesMadeOfKeptShapesStayTrueWhateverIsDrawnAfterThem) {
  desktop::VirtualDesktop desk({200, 200});
  auto surface = desk.createOverlay({0, 0, 100, 100});
  auto* overlay = static_cast<desktop::VirtualOverlay*>(surface.get());
  const Step ring = [](CGContextMBS& c) {
    c.SetRGBStrokeColor(0, 0, 0, 1);
    Ring(c, 5, false);
  };
  const Step square = [](CGContextMBS& c) {
    c.SetRGBFillColor(1, 0, 0, 0.5f);
    c.FillRect(CGMakeRectMBS(20, 50, 30, 30));
  };
  // Each movement: the calls from its reset on, with a flush after each group.
  const std::vector<std::vector<std::vector<Step>>> movements = {
      {{ring}, {ring}},           {{ring}, {ring}},
      {{ring}, {square}, {ring}},  // drawn over a picture handed out before
      {{ring}, {ring}},           {{line, ring}, {clearAll, ring}},
      {{ring}, {ring, line}},     {{ring}, {ring}},
  };
  context.SetSurface(surface.get());
  int movement = 0;
  for (const auto& groups : movements) {
    SCOPED_TRACE("movement " + std::to_string(++movement));
    context.Reset(100, 100);
    CGContextMBS fresh(100, 100);
    for (const auto& group : groups) {
      for (const Step& step : group) {
        step(context);
        step(fresh);
      }
      context.Flush();
      ASSERT_EQ(overlay->picture(), fresh.Picture());
      ASSERT_EQ(context.Picture(), fresh.Picture());
    }
  }
  context.SetSurface(nullptr);
}

// A context drawn again frame after frame (the ring at every placement keeps its shapes, its last shape
// and its kept pictures from one frame to the next) hands its surface what a fresh context makes of each
// frame's calls. Each frame here differs from the one before in one way (or not at all); after every
// flush the surface must show what a fresh context makes of the frame's calls so far, and the context's
// state, read at any point, must be what the calls made it.
TEST_F(ContextTest, FramesDrawnAgainHandTheSurfaceWhatTheirCallsMake) {
  desktop::VirtualDesktop desk({200, 200});
  auto surface = desk.createOverlay({0, 0, 100, 100});
  auto* overlay = static_cast<desktop::VirtualOverlay*>(surface.get());
  desktop::VirtualDesktop freshDesk({200, 200});
  auto freshSurface = freshDesk.createOverlay({0, 0, 100, 100});
  auto* freshOverlay = static_cast<desktop::VirtualOverlay*>(freshSurface.get());
  const Step black = [](CGContextMBS& c) { c.SetRGBStrokeColor(0, 0, 0, 1); };
  const Step red = [](CGContextMBS& c) { c.SetRGBStrokeColor(1, 0, 0, 1); };
  const Step ring = [](CGContextMBS& c) { Ring(c, 5, false); };
  const Step text = [](CGContextMBS& c) {
    c.SelectFont("Helvetica", 12, 1);
    c.ShowTextAtPoint("Ox", 10, 10);
  };
  struct Frame {
    const char* what;
    int height;
    std::vector<std::vector<Step>> groups;  // a flush after each group
    bool readMidway = false;                // the state is read after the first group
  };
  const std::vector<std::vector<Step>> ringTwice = {{black, ring}, {ring}, {}};
  const std::vector<Frame> frames = {
      {"the ring", 100, ringTwice},
      {"the ring again", 100, ringTwice},
      {"and again", 100, ringTwice},
      {"another colour after the first flush", 100, {{black, ring}, {red, ring}, {}}},
      {"the ring after it", 100, ringTwice},
      {"a line at the end", 100, {{black, ring}, {ring}, {line}}},
      {"ending early", 100, {{black, ring}}},
      {"longer than the last", 100, {{black, ring}, {ring}, {line}}},
      {"a different first call", 100, {{red, ring}, {ring}, {}}},
      {"a lower window", 80, ringTwice},
      {"the ring again", 100, ringTwice},
      {"with text", 100, {{black, ring}, {text}, {ring}}},
      {"after a frame with text", 100, ringTwice},
      {"the ring, read midway", 100, ringTwice, true},
      {"cleared midway", 100, {{black, ring}, {clearAll, ring}, {}}},
      {"cleared midway again", 100, {{black, ring}, {clearAll, ring}, {}}},
      {"the ring once more", 100, ringTwice},
  };
  context.SetSurface(surface.get());
  for (const Frame& frame : frames) {
    SCOPED_TRACE(frame.what);
    context.Reset(100, frame.height);
    CGContextMBS fresh(100, frame.height);
    fresh.SetSurface(freshSurface.get());
    for (size_t g = 0; g < frame.groups.size(); ++g) {
      for (const Step& step : frame.groups[g]) {
        step(context);
        step(fresh);
      }
      const int sent = overlay->presentCount();
      const int freshSent = freshOverlay->presentCount();
      context.Flush();
      fresh.Flush();
      // Sent when the fresh context sends, and then what it sends.
      ASSERT_EQ(overlay->presentCount() - sent, freshOverlay->presentCount() - freshSent) << "group " << g;
      ASSERT_EQ(overlay->picture(), freshOverlay->picture()) << "group " << g;
      if (g == 0 && frame.readMidway) {
        EXPECT_EQ(context.LineWidth(), fresh.LineWidth());
        EXPECT_EQ(context.StrokeColor(), fresh.StrokeColor());
        EXPECT_EQ(context.Picture(), fresh.Picture());
      }
    }
    fresh.SetSurface(nullptr);
  }
  // Read once the last frame is over, the picture is the frame's.
  CGContextMBS fresh(100, 100);
  for (const auto& group : ringTwice)
    for (const Step& step : group) step(fresh);
  EXPECT_EQ(context.Picture(), fresh.Picture());
  context.SetSurface(nullptr);
}

}  // namespace
