#pragma once

#include "platform/desktop/DeviceScale.h"
#include "platform/framework/Ref.h"
#include "platform/framework/Text.h"
#include "platform/kit/CGImageMBS.h"
#include "platform/kit/CGRectMBS.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace desktop {
class OverlaySurface;
}

namespace kit {

// A Quartz-style drawing context over an overlay window's picture.
//
// The context's space has its origin at the window's bottom-left corner with y growing upwards. Points
// given to the path functions are transformed by the current transform (CTM) when they are added, and
// the path is kept in that transformed space, so changing the CTM afterwards does not move it; strokes
// use the line width in the space of the CTM in force when the path is stroked. SaveGState and
// RestoreGState save and restore the CTM, both colours, the line width and the selected font, but not the
// path. Everything is drawn anti-aliased into a premultiplied ARGB32 picture of the window's size, and
// nothing reaches the screen before Flush.
//
// The context's units are the window's logical pixels; its picture holds the device pixels the window
// covers on a screen at its scale (the window's size times the scale, rounded as DeviceScale does), and
// everything is drawn at that resolution, the way Quartz draws into a window on a Retina screen: at scale
// 2 a line of width 5 is 10 pixels wide and curves stay sharp. The picture's top row is the window's top
// edge.
class CGContextMBS {
 public:
  // One call as it was made, with its numeric arguments exactly as given (single-precision values
  // widened to double, which keeps them exact) and its text argument, if any.
  struct Call {
    std::string name;
    std::vector<double> args;
    std::string text;
  };
  using Recording = std::vector<Call>;
  using RGBA = std::array<float, 4>;

  // A context of that size in pixels (0 or less gives an empty picture, into which nothing is drawn).
  CGContextMBS(int width, int height, desktop::DeviceScale scale = {});
  ~CGContextMBS();
  CGContextMBS(const CGContextMBS&) = delete;
  CGContextMBS& operator=(const CGContextMBS&) = delete;

  // Path construction. Without a current point, AddLineToPoint, AddQuadCurveToPoint and ClosePath do
  // nothing, as in Quartz. StrokePath and FillPath (non-zero winding) consume the path.
  void BeginPath();
  void MoveToPoint(float x, float y);
  void AddLineToPoint(float x, float y);
  void AddQuadCurveToPoint(float cpx, float cpy, float x, float y);
  // An arc about (x, y), angles in radians from the x axis towards y; clockwise as seen in the y-up
  // space. A current point is joined to the arc's start by a line. A sweep of 2 pi or more is a full turn.
  void AddArc(float x, float y, float radius, float startAngle, float endAngle, bool clockwise);
  void ClosePath();
  void StrokePath();
  void FillPath();

  void FillRect(const framework::Ref<CGRectMBS>& rect);
  void StrokeRect(const framework::Ref<CGRectMBS>& rect);
  // Makes the rectangle fully transparent, whatever the colours.
  void ClearRect(const framework::Ref<CGRectMBS>& rect);

  void SaveGState();
  // Without a saved state, nothing changes.
  void RestoreGState();
  void TranslateCTM(float tx, float ty);
  void ScaleCTM(float sx, float sy);

  // The font for ShowTextAtPoint, by name and size in pixels. Texts are UTF-8 throughout this system, so
  // the encoding number is accepted and otherwise unused.
  void SelectFont(const framework::String& name, double size, int32_t encoding);
  // The text with its baseline starting at (x, y), glyphs upright, in the fill colour.
  void ShowTextAtPoint(const framework::String& text, float x, float y);

  // A width of 0 or less strokes the thinnest line the picture can show, one pixel wide.
  void SetLineWidth(float width);
  // Components and alpha are clamped to 0 to 1 when drawing; the values given are kept as they came.
  void SetRGBFillColor(float red, float green, float blue, float alpha);
  void SetRGBStrokeColor(float red, float green, float blue, float alpha);

  // The image scaled into the rectangle, upright, over what is there.
  void DrawPicture(const framework::Ref<CGImageMBS>& image, const framework::Ref<CGRectMBS>& rect);

  // Hands the picture to the window's surface. When nothing was drawn since the last Flush to the same
  // surface, the surface already shows this picture and nothing is sent.
  void Flush();

  // --- what tests read ---
  // Starts recording every call above into the given list (nil stops it).
  void SetRecording(std::shared_ptr<Recording> recording);
  const QImage& Picture() const;  // in device pixels
  const desktop::DeviceScale& Scale() const;
  RGBA FillColor() const;
  RGBA StrokeColor() const;
  float LineWidth() const;

  // --- for the overlay window that owns the context ---
  // Where Flush sends the picture (nil: nowhere, the window has no surface).
  void SetSurface(desktop::OverlaySurface* surface);
  // A new picture of that size at that scale, fully transparent, with the graphics state, its saved states
  // and the path back to a new context's. Keeps the picture's memory when the size is unchanged.
  void Reset(int width, int height, desktop::DeviceScale scale = {});
  // A picture of the new size, fully transparent; the graphics state is kept.
  void Resize(int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace kit
