#include "overlays/EasyOverlayWindow.h"
#include "platform/framework/Picture.h"
#include "tests/overlays/EasyOverlayTestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

namespace {

using overlay_testing::Describe;
using overlay_testing::OverlayTest;
using overlay_testing::Probe;
using Strings = std::vector<std::string>;

// A live 100 x 100 window at (200, 100) whose context calls are recorded after Init.
class DrawingTest : public OverlayTest {
 protected:
  DrawingTest() {
    overlay = framework::New<Probe>();
    overlay->Init(200, 100, 100, 100, nullptr);
    calls = Record(*overlay);
  }
  // The calls recorded since the mark.
  Strings Since(size_t mark) const { return Describe(*calls, mark); }
  // The window's own pixels after a flush; x and y in window coordinates.
  QRgb Pixel(int x, int y) {
    overlay->DrawWindow();
    return OnlyOverlay()->picture().pixel(x, y);
  }
  int Alpha(int x, int y) { return qAlpha(Pixel(x, y)); }

  framework::Ref<Probe> overlay;
  std::shared_ptr<kit::CGContextMBS::Recording> calls;
};

// What the calls paint, without how the context is told to: a path that is one whole circle becomes
// the box it fills (context coordinates, bottom-up, like FillRect); the calls that only build it (the
// transform about it, BeginPath, ClosePath) are left out. Other calls stay as they are.
Strings Painted(const kit::CGContextMBS::Recording& calls, size_t from) {
  struct Transform {
    double sx = 1, sy = 1, tx = 0, ty = 0;
  };
  std::vector<Transform> saved;
  Transform now;
  Strings path;
  Strings out;
  for (size_t i = from; i < calls.size(); ++i) {
    const auto& [name, args, text] = calls[i];
    if (name == "SaveGState") {
      saved.push_back(now);
    } else if (name == "RestoreGState" && !saved.empty()) {
      now = saved.back();
      saved.pop_back();
    } else if (name == "TranslateCTM") {
      now.tx += now.sx * args[0];
      now.ty += now.sy * args[1];
    } else if (name == "ScaleCTM") {
      now.sx *= args[0];
      now.sy *= args[1];
    } else if (name == "BeginPath") {
      path.clear();
    } else if (name == "ClosePath") {
      // a closed circle is the same circle
    } else if (name == "MoveToPoint" || name == "AddLineToPoint" || name == "AddQuadCurveToPoint") {
      std::vector<double> points = args;
      for (size_t k = 0; k + 1 < points.size(); k += 2) {
        points[k] = now.tx + now.sx * points[k];
        points[k + 1] = now.ty + now.sy * points[k + 1];
      }
      path.push_back(Describe(name, points));
    } else if (name == "AddArc" && std::abs(std::abs(args[4] - args[3]) - 2 * M_PI) < 1e-4) {
      const double r = args[2];
      // The arc's own starting point is part of the circle: the move to it adds nothing.
      if (!path.empty() && path.back().rfind("MoveToPoint", 0) == 0) path.pop_back();
      path.push_back(Describe("Oval", {now.tx + now.sx * (args[0] - r), now.ty + now.sy * (args[1] - r),
                                       2 * r * now.sx, 2 * r * now.sy}));
    } else if (name == "StrokePath" || name == "FillPath") {
      out.insert(out.end(), path.begin(), path.end());
      out.push_back(name + "()");
      path.clear();
    } else {
      out.push_back(Describe(name, args, text));
    }
  }
  return out;
}

TEST_F(DrawingTest, StrokesAreInsetByHalfTheLineWidthAndEveryBoxIsFlippedBottomUp) {
  struct Case {
    const char* what;
    int lineWidth;
    std::function<void(EasyOverlayWindow&)> draw;
    Strings expected;
  };
  auto picture = framework::NewPicture(40, 30, 32);
  const std::vector<Case> cases = {
      {"FillRect", 9, [](auto& o) { o.FillRect(10, 20, 30, 40); }, {"FillRect(10, 40, 30, 40)"}},
      {"DrawRect width 1", 1, [](auto& o) { o.DrawRect(0, 0, 100, 100); }, {"StrokeRect(1, 1, 99, 99)"}},
      {"DrawRect width 4", 4, [](auto& o) { o.DrawRect(0, 0, 100, 100); }, {"StrokeRect(2, 2, 96, 96)"}},
      {"DrawRect width 5", 5, [](auto& o) { o.DrawRect(0, 0, 100, 100); }, {"StrokeRect(3, 3, 95, 95)"}},
      {"DrawLine",
       1,
       [](auto& o) { o.DrawLine(31, 10, 31, 25); },
       {"MoveToPoint(31, 90)", "AddLineToPoint(31, 75)", "StrokePath()"}},
      {"DrawOval width 12",
       12,
       [](auto& o) { o.DrawOval(0, 0, 50, 50); },
       {"Oval(6, 44, 50, 50)", "StrokePath()"}},
      {"DrawOval width 10",
       10,
       [](auto& o) { o.DrawOval(0, 0, 90, 90); },
       {"Oval(5, 5, 90, 90)", "StrokePath()"}},
      // Half of 5 truncates to 2: the centre moves by 2, not 2.5 or 3.
      {"DrawOval width 5",
       5,
       [](auto& o) { o.DrawOval(11, 12, 35, 35); },
       {"Oval(13, 51, 35, 35)", "StrokePath()"}},
      {"FillOval ignores the line width",
       7,
       [](auto& o) { o.FillOval(10, 10, 80, 80); },
       {"Oval(10, 10, 80, 80)", "FillPath()"}},
      {"DrawRoundRect width 4",
       4,
       [](auto& o) { o.DrawRoundRect(10, 10, 60, 40, 8, 8); },
       {"MoveToPoint(20, 52)", "AddLineToPoint(60, 52)", "AddQuadCurveToPoint(68, 52, 68, 60)",
        "AddLineToPoint(68, 80)", "AddQuadCurveToPoint(68, 88, 60, 88)", "AddLineToPoint(20, 88)",
        "AddQuadCurveToPoint(12, 88, 12, 80)", "AddLineToPoint(12, 60)",
        "AddQuadCurveToPoint(12, 52, 20, 52)", "StrokePath()"}},
      {"DrawRoundRect width 5 truncates the inset",
       5,
       [](auto& o) { o.DrawRoundRect(10, 10, 60, 40, 0, 0); },
       {"MoveToPoint(12, 53)", "AddLineToPoint(67, 53)", "AddQuadCurveToPoint(67, 53, 67, 53)",
        "AddLineToPoint(67, 88)", "AddQuadCurveToPoint(67, 88, 67, 88)", "AddLineToPoint(12, 88)",
        "AddQuadCurveToPoint(12, 88, 12, 88)", "AddLineToPoint(12, 53)",
        "AddQuadCurveToPoint(12, 53, 12, 53)", "StrokePath()"}},
      {"DrawString at the top",
       1,
       [](auto& o) { o.DrawString("Ox", 10, 0); },
       {"SelectFont(\"Helvetica\", 36, 1)", "ShowTextAtPoint(\"Ox\", 10, 64)"}},
      {"DrawString lower",
       1,
       [](auto& o) { o.DrawString("Ox", 10, 64); },
       {"SelectFont(\"Helvetica\", 36, 1)", "ShowTextAtPoint(\"Ox\", 10, 0)"}},
      {"DrawPicture", 1, [&](auto& o) { o.DrawPicture(picture, 5, 10); }, {"DrawPicture(5, 60, 40, 30)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    overlay->LineWidth(c.lineWidth);
    const size_t mark = calls->size();
    c.draw(*overlay);
    EXPECT_EQ(Painted(*calls, mark), c.expected);
  }
  EXPECT_EQ(desk.presentCount(), 0);  // nothing was flushed
}

TEST_F(DrawingTest, RoundRectWithoutCornersIsThePlainRectangle) {
  overlay->FillRoundRect(10, 20, 40, 30, 0, 0);
  overlay->DrawWindow();
  const QImage rounded = OnlyOverlay()->picture();
  overlay->Clear();
  overlay->FillRect(10, 20, 40, 30);
  overlay->DrawWindow();
  EXPECT_EQ(OnlyOverlay()->picture(), rounded);
}

TEST_F(DrawingTest, WindowCoordinatesHaveTheirOriginAtTheTopLeft) {
  overlay->ForeColor(framework::RGB(255, 0, 0));
  overlay->FillRect(0, 0, 10, 10);
  overlay->DrawWindow();
  const QImage screen = desk.composedScreen();
  EXPECT_EQ(screen.pixel(205, 105), qRgb(255, 0, 0));
  EXPECT_EQ(screen.pixel(205, 195), qRgb(255, 255, 255));
  EXPECT_EQ(screen.pixel(210, 105), qRgb(255, 255, 255));
}

TEST_F(DrawingTest, AThickOvalFillsTheBoxWidenedByTheLineWidth) {
  // DrawOval (0, 0, 90, 90) at width 10: the outer edge is the circle inscribed in the whole window,
  // the inner edge 10 pixels inside it.
  overlay->LineWidth(10);
  overlay->DrawOval(0, 0, 90, 90);
  EXPECT_EQ(Alpha(50, 1), 255);
  EXPECT_EQ(Alpha(50, 8), 255);
  EXPECT_EQ(Alpha(1, 50), 255);
  EXPECT_EQ(Alpha(98, 50), 255);
  EXPECT_EQ(Alpha(50, 98), 255);
  EXPECT_EQ(Alpha(50, 11), 0);
  EXPECT_EQ(Alpha(88, 50), 0);
  EXPECT_EQ(Alpha(50, 50), 0);
  EXPECT_EQ(Alpha(5, 5), 0);
  EXPECT_EQ(Alpha(95, 95), 0);
}

TEST_F(DrawingTest, TheRingAroundThePointerLeavesItsHotSpotClear) {
  // The ring of width 5 in the box (11, 12, 35, 35): centre (30.5, 31.5), radii 15 to 20.
  overlay->LineWidth(5);
  overlay->DrawOval(11, 12, 35, 35);
  EXPECT_EQ(Alpha(30, 28), 0);  // the pointer's tip, clicks pass through here
  EXPECT_EQ(Alpha(30, 31), 0);
  EXPECT_EQ(Alpha(12, 31), 255);
  EXPECT_EQ(Alpha(48, 31), 255);
  EXPECT_EQ(Alpha(30, 13), 255);
  EXPECT_EQ(Alpha(30, 49), 255);
  EXPECT_EQ(Alpha(9, 31), 0);
  EXPECT_EQ(Alpha(51, 31), 0);  // with an inset of 3 this pixel would be covered
  EXPECT_EQ(Alpha(30, 52), 0);
  EXPECT_EQ(Alpha(16, 31), 0);
  EXPECT_EQ(Alpha(44, 31), 0);
  EXPECT_EQ(Pixel(12, 31), qRgb(0, 0, 0));
}

TEST_F(DrawingTest, PictureShowsThroughItsCircularMaskOnly) {
  overlay->ForeColor(framework::RGB(0, 0, 255));
  overlay->FillRect(0, 0, 50, 100);  // the left half of the window is blue, the right half clear
  auto picture = framework::NewPicture(80, 80, 32);
  picture->MutablePixels().fill(Qt::red);
  auto mask = picture->Mask(true);
  mask->Graphics()->ForeColor(framework::RGB(255, 255, 255));
  mask->Graphics()->FillRect(0, 0, 80, 80);
  mask->Graphics()->ForeColor(framework::RGB(0, 0, 0));
  mask->Graphics()->FillOval(0, 0, 80, 80);
  overlay->DrawPicture(picture, 10, 10);

  EXPECT_EQ(Pixel(50, 50), qRgb(255, 0, 0));  // centre
  EXPECT_EQ(Pixel(12, 50), qRgb(255, 0, 0));  // just inside the left rim
  EXPECT_EQ(Pixel(12, 12), qRgb(0, 0, 255));  // corner over blue: the window as it was
  EXPECT_EQ(Alpha(87, 87), 0);                // corner over clear: still clear
  EXPECT_EQ(Pixel(50, 11), qRgb(255, 0, 0));

  // A picture without a mask is drawn whole, and gets an all-black mask on the way.
  auto plain = framework::NewPicture(10, 10, 32);
  overlay->DrawPicture(plain, 80, 0);
  EXPECT_TRUE(plain->HasMask());
  EXPECT_EQ(Pixel(80, 0), qRgb(255, 255, 255));
  EXPECT_THROW(overlay->DrawPicture(nullptr, 0, 0), framework::NilObjectException);
}

TEST_F(DrawingTest, ClearLeavesTheWholeWindowFullyTransparent) {
  overlay->ForeColor(framework::RGB(10, 200, 30));
  overlay->ForeColorTransparency(128);
  overlay->FillRect(0, 0, 100, 100);
  overlay->LineWidth(9);
  overlay->DrawOval(5, 5, 60, 60);
  overlay->DrawWindow();
  overlay->Clear();
  overlay->DrawWindow();
  const QImage& picture = OnlyOverlay()->picture();
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(picture.pixel(x, y), 0u) << x << "," << y;
  QImage blank(1440, 900, QImage::Format_ARGB32_Premultiplied);
  blank.fill(Qt::white);
  EXPECT_EQ(desk.composedScreen(), blank);
}

TEST_F(DrawingTest, NothingShowsBeforeTheFlush) {
  overlay->FillRect(0, 0, 100, 100);
  overlay->DrawOval(0, 0, 50, 50);
  overlay->DrawString("Ox", 0, 0);
  EXPECT_EQ(desk.presentCount(), 0);
  overlay->DrawWindow();
  EXPECT_EQ(desk.presentCount(), 1);
}

TEST_F(DrawingTest, BevelFrameDrawsOnePassPerLineWidthAndPutsTheStateBack) {
  const framework::Color red = framework::RGB(255, 0, 0);
  const framework::Color blue = framework::RGB(0, 0, 255);
  overlay->ForeColor(framework::RGB(1, 2, 3));
  overlay->LineWidth(3);
  size_t mark = calls->size();
  overlay->DrawBevelFrame(10, 10, 50, 40, red, blue);
  const Strings bevel = Since(mark);
  EXPECT_EQ(std::count(bevel.begin(), bevel.end(), "StrokePath()"), 12);
  // The last pass lies 3 pixels inside the box; its left side is the last line drawn.
  EXPECT_NE(std::find(bevel.begin(), bevel.end(), "MoveToPoint(57, 87)"), bevel.end());  // right side, i = 3
  EXPECT_EQ(overlay->LineWidth(), 3);
  EXPECT_EQ(overlay->ForeColor(), framework::RGB(1, 2, 3));
  EXPECT_EQ(bevel.back(), "SetLineWidth(3)");
  EXPECT_EQ(bevel[bevel.size() - 2], "SetRGBStrokeColor(0.00392156886, 0.00784313772, 0.0117647061, 1)");
  // One-pixel lines on whole coordinates straddle two pixel rows; the passes together make a band.
  const QRgb top = Pixel(30, 12);
  EXPECT_GT(qRed(top), 128);
  EXPECT_EQ(qBlue(top), 0);
  const QRgb right = Pixel(58, 30);
  EXPECT_GT(qBlue(right), 128);
  EXPECT_EQ(qRed(right), 0);

  for (int width : {0, -2}) {
    overlay->LineWidth(width);
    mark = calls->size();
    overlay->DrawBevelFrame(10, 10, 50, 40, red, blue);
    EXPECT_EQ(Since(mark),
              (Strings{"SetLineWidth(1)", "SetRGBFillColor(0.00392156886, 0.00784313772, 0.0117647061, 1)",
                       "SetRGBStrokeColor(0.00392156886, 0.00784313772, 0.0117647061, 1)",
                       "SetLineWidth(" + std::to_string(width) + ")"}));
  }
}

TEST_F(DrawingTest, ShadowedTextPutsColourAndTransparencyBack) {
  overlay->ForeColor(framework::RGB(255, 255, 255));
  overlay->ForeColorTransparency(200);
  const size_t mark = calls->size();
  overlay->DrawStringWithShadow("Ox", 10, 20, 2, 90, framework::RGB(0, 0, 0));
  EXPECT_EQ(overlay->ForeColor(), framework::RGB(255, 255, 255));
  EXPECT_EQ(overlay->ForeColorTransparency(), 200);
  const Strings text = Since(mark);
  // The shadow first, offset down and right, in the shadow colour at the given transparency.
  const std::vector<std::string> expectedTail = {
      "SetRGBFillColor(1, 1, 1, 0.784313738)", "SetRGBStrokeColor(1, 1, 1, 0.784313738)",
      "SelectFont(\"Helvetica\", 36, 1)", "ShowTextAtPoint(\"Ox\", 10, 44)"};
  EXPECT_EQ(Strings(text.end() - 4, text.end()), expectedTail);
  EXPECT_NE(std::find(text.begin(), text.end(), "SetRGBFillColor(0, 0, 0, 0.352941185)"), text.end());
  EXPECT_NE(std::find(text.begin(), text.end(), "ShowTextAtPoint(\"Ox\", 12, 42)"), text.end());
}

TEST_F(DrawingTest, StringWidthMeasuresInTheWindowFont) {
  overlay->TextSize(20);
  const int32_t narrow = overlay->StringWidth("i");
  const int32_t wide = overlay->StringWidth("WWWW");
  EXPECT_GT(wide, 4 * narrow);
  EXPECT_EQ(overlay->StringWidth(""), 0);
  overlay->TextSize(40);
  EXPECT_GT(overlay->StringWidth("WWWW"), wide);
  auto bare = framework::New<EasyOverlayWindow>();
  bare->TextSize(20);
  bare->TextFont("Helvetica");
  EXPECT_EQ(bare->StringWidth("WWWW"), wide);  // no window needed
}

}  // namespace
