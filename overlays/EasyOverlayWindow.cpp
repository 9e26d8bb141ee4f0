/*
 * An overlay window with a top-left, whole-pixel drawing API laid over a context whose y grows
 * upward, so every drawing call flips y against Height(). Kit mouse events become window-relative
 * coordinates and reach the overridable hooks at the end; drag and release are passed on only
 * after MouseDown accepted the press. Init must run first, since it fetches the context every
 * drawing call uses. ForeColor and ForeColorTransparency each set fill and stroke from the other's
 * saved value, and Refresh runs Paint and then flushes.
 */
#include "overlays/EasyOverlayWindow.h"

#include "platform/framework/BackgroundTasks.h"
#include "platform/framework/MessageDialog.h"
#include "platform/kit/CGFunctions.h"

namespace {

// Sums and differences of whole pixels are 32-bit integer arithmetic, wrapping as 32-bit integers do
// rather than being undefined on overflow.
int32_t I32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// Takes the 8-bit channel at shift and scales it to 0..1: for 0x336699 and shift 8 that is 0x66,
// and 102 / 255 = 0.4.
float ComponentOf(framework::Color c, int shift) { return static_cast<float>(((c >> shift) & 255) / 255.0); }

}  // namespace

// --- Kit mouse events ---

bool EasyOverlayWindow::Event_MouseMoved(float x, float y, int32_t modifiers, float, float) {
  MouseMove(WindowX(x), WindowY(y), modifiers);
  return false;
}

bool EasyOverlayWindow::Event_MouseUp(float x, float y, int32_t button, int32_t modifiers,
                                      int32_t clickCount) {
  // MouseUp reaches the subclass only when its MouseDown returned true for this press.
  if (MouseClicked) MouseUp(WindowX(x), WindowY(y), button, modifiers, clickCount);
  return false;
}

bool EasyOverlayWindow::Event_MouseDragged(float x, float y, int32_t button, float dx, float dy,
                                           int32_t modifiers) {
  // A movable window follows the drag by the kit's dx and dy, and WindowDragAction hears of it
  // only when it actually moved.
  if (Moveable) {
    Top(framework::ToInt32(static_cast<double>(Top()) + dy));
    Left(framework::ToInt32(static_cast<double>(Left()) + dx));
    if (dx != 0 || dy != 0) WindowDragAction(Left(), Top());
  }
  // Worked out against the place the window has just moved to, so a whole-pixel drag keeps reporting
  // the pointer where it was pressed in the window.
  if (MouseClicked) MouseDrag(WindowX(x), WindowY(y), button, modifiers);
  return false;
}

bool EasyOverlayWindow::Event_MouseDown(float x, float y, int32_t button, int32_t modifiers,
                                        int32_t clickCount) {
  // Remembered so that the drag and the release of this press are passed on or held back together.
  MouseClicked = MouseDown(WindowX(x), WindowY(y), button, modifiers, clickCount);
  return Moveable;
}

// Screen to window: a pointer at 250.0 over a window whose Left() is 100 gives 150.
int32_t EasyOverlayWindow::WindowX(float x) const {
  return framework::ToInt32(static_cast<double>(x) - static_cast<double>(Left()));
}

int32_t EasyOverlayWindow::WindowY(float y) const {
  return framework::ToInt32(static_cast<double>(y) - static_cast<double>(Top()));
}

// --- Life cycle ---

void EasyOverlayWindow::Init(int32_t left, int32_t top, int32_t width, int32_t height,
                             const framework::Ref<framework::Window>& parent) {
  if (Create(left, top, width, height) != 0) framework::Beep();
  InstallEventHandler();
  if (parent) AttachToWindow(parent, true);
  Show();
  // The full-window rectangle and the context are cached for Clear, Refresh and every drawing
  // call, so they must be set before the drawing state below.
  myRect = kit::CGMakeRectMBS(0, 0, static_cast<float>(Width()), static_cast<float>(Height()));
  myContext = Context();
  myContext->ClearRect(myRect);
  // ForeColor reads the saved transparency, so the alpha is set next, giving opaque black fill and
  // stroke.
  ForeColor(framework::RGB(0, 0, 0));
  ForeColorTransparency(255);
  LineWidth(1);
  TextFont("Helvetica");
  TextSize(36);
  Width(width);
  Height(height);
}

void EasyOverlayWindow::Refresh() {
  // Nothing is painted before Init has fetched a context and a rectangle.
  if (!myContext || !myRect) return;
  Paint(*this);
  myContext->Flush();
}

// Re-reads the rectangle and context for the current size, clears them and repaints through
// Refresh.
void EasyOverlayWindow::Update() {
  myRect = kit::CGMakeRectMBS(0, 0, static_cast<float>(Width()), static_cast<float>(Height()));
  myContext = Context();
  myContext->ClearRect(myRect);
  Refresh();
}

void EasyOverlayWindow::Clear() { myContext->ClearRect(myRect); }

void EasyOverlayWindow::DrawWindow() { myContext->Flush(); }

// --- Drawing state ---

void EasyOverlayWindow::ForeColor(framework::Color c) {
  // The alpha comes from the saved transparency, so changing the colour keeps it.
  const float red = ComponentOf(c, 16);
  const float green = ComponentOf(c, 8);
  const float blue = ComponentOf(c, 0);
  const auto alpha = static_cast<float>(ForeColorTransparency() / 255.0);
  myContext->SetRGBFillColor(red, green, blue, alpha);
  myContext->SetRGBStrokeColor(red, green, blue, alpha);
  myForeColor = c;
}

framework::Color EasyOverlayWindow::ForeColor() const { return myForeColor; }

void EasyOverlayWindow::ForeColorTransparency(int32_t t) {
  const framework::Color c = ForeColor();
  const float red = ComponentOf(c, 16);
  const float green = ComponentOf(c, 8);
  const float blue = ComponentOf(c, 0);
  const auto alpha = static_cast<float>(t / 255.0);
  myContext->SetRGBFillColor(red, green, blue, alpha);
  myContext->SetRGBStrokeColor(red, green, blue, alpha);
  myTransparency = t;
}

int32_t EasyOverlayWindow::ForeColorTransparency() const { return myTransparency; }

void EasyOverlayWindow::LineWidth(int32_t w) {
  myContext->SetLineWidth(static_cast<float>(w));
  myLineWidth = w;
}

int32_t EasyOverlayWindow::LineWidth() const { return myLineWidth; }

// Font and size are only stored; DrawString and StringWidth apply them each time.
int32_t EasyOverlayWindow::TextSize() const { return myTextSize; }
void EasyOverlayWindow::TextSize(int32_t size) { myTextSize = size; }
framework::String EasyOverlayWindow::TextFont() const { return myTextFont; }
void EasyOverlayWindow::TextFont(const framework::String& name) { myTextFont = name; }

// --- Rectangles and lines ---

void EasyOverlayWindow::FillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  // Top-left to bottom-up: with Height() 200, y 10 and h 50, the rectangle's bottom sits at 140 in
  // the context.
  const int32_t H = Height();
  myContext->FillRect(kit::CGMakeRectMBS(static_cast<float>(x), static_cast<float>(I32(int64_t{H} - y - h)),
                                         static_cast<float>(w), static_cast<float>(h)));
}

// The inset is half the line width rounded up, and the size shrinks by the whole width: a width of
// 3 gives i 2 and a rectangle 3 smaller each way.
void EasyOverlayWindow::DrawRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  const int32_t H = Height();
  const int32_t lw = LineWidth();
  const int32_t i = framework::ToInt32(framework::Ceil(lw / 2.0));
  myContext->StrokeRect(kit::CGMakeRectMBS(
      static_cast<float>(I32(int64_t{x} + i)), static_cast<float>(I32(int64_t{H} - y - h + i)),
      static_cast<float>(I32(int64_t{w} - lw)), static_cast<float>(I32(int64_t{h} - lw))));
}

// Both ends are flipped against Height() and stroked as one path with the current width and
// colour.
void EasyOverlayWindow::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t H = Height();
  myContext->BeginPath();
  myContext->MoveToPoint(static_cast<float>(x1), static_cast<float>(I32(int64_t{H} - y1)));
  myContext->AddLineToPoint(static_cast<float>(x2), static_cast<float>(I32(int64_t{H} - y2)));
  myContext->StrokePath();
}

// --- Ovals ---

void EasyOverlayWindow::AddOval(const framework::Ref<kit::CGContextMBS>& context,
                                const framework::Ref<kit::CGPointMBS>& centre, float rx, float ry) {
  const auto pi = static_cast<float>(2 * framework::ACos(0));
  // The state is saved so that the translate and scale turning the unit circle into the ellipse
  // last only while it is added to the path.
  context->SaveGState();
  context->TranslateCTM(centre->X(), centre->Y());
  context->ScaleCTM(rx, ry);
  context->MoveToPoint(1, 0);
  context->AddArc(0, 0, 1, 0, 2 * pi, false);
  context->ClosePath();
  // The path keeps the ellipse's shape while the stroke that follows uses the unscaled line width.
  context->RestoreGState();
}

void EasyOverlayWindow::DrawOval(int32_t x, int32_t y, int32_t w, int32_t h) {
  const int32_t H = Height();
  // Half the line width by the framework's conversion, which truncates: 2 for a line width of 5.
  const int32_t i = framework::ToInt32(LineWidth() / 2.0);
  // Only the centre moves by i, right and down, while the radii stay w / 2 and h / 2: with
  // Height() 200, x 10, y 20, w 60, h 40 and width 5, the centre is (42, 158).
  const double cx = I32(int64_t{x} + i) + w / 2.0;
  const double cy = I32(int64_t{H} - y - i) - h / 2.0;
  const framework::Ref<kit::CGPointMBS> centre =
      kit::CGMakePointMBS(static_cast<float>(cx), static_cast<float>(cy));
  myContext->BeginPath();
  AddOval(myContext, centre, static_cast<float>(w / 2.0), static_cast<float>(h / 2.0));
  myContext->StrokePath();
}

void EasyOverlayWindow::FillOval(int32_t x, int32_t y, int32_t w, int32_t h) {
  const int32_t H = Height();
  // Unlike DrawOval, the centre is not moved by the line width: it is (x + w / 2, Height() - y - h
  // / 2).
  const double cx = x + w / 2.0;
  const double cy = I32(int64_t{H} - y) - h / 2.0;
  const framework::Ref<kit::CGPointMBS> centre =
      kit::CGMakePointMBS(static_cast<float>(cx), static_cast<float>(cy));
  myContext->BeginPath();
  AddOval(myContext, centre, static_cast<float>(w / 2.0), static_cast<float>(h / 2.0));
  myContext->FillPath();
}

// --- Rounded rectangles ---

void EasyOverlayWindow::doDrawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ovalW,
                                        int32_t ovalH, bool fill) {
  // Held as 64 bits so that H - y - h is worked out wide and only then wrapped by I32.
  const int64_t H = Height();
  const int32_t b = I32(H - y - h);
  const int32_t t = I32(H - y);
  const int32_t left = x;
  const int32_t right = I32(int64_t{x} + w);
  auto f = [](int64_t v) { return static_cast<float>(I32(v)); };
  myContext->BeginPath();
  // The path starts on the bottom edge, ovalW in from the left, and goes round by the right, top
  // and left edges; each corner is a quadratic curve whose control point is the corner, reaching
  // ovalW along and ovalH up or down from it.
  myContext->MoveToPoint(f(int64_t{left} + ovalW), f(b));
  myContext->AddLineToPoint(f(int64_t{right} - ovalW), f(b));
  myContext->AddQuadCurveToPoint(f(right), f(b), f(right), f(int64_t{b} + ovalH));
  myContext->AddLineToPoint(f(right), f(int64_t{t} - ovalH));
  myContext->AddQuadCurveToPoint(f(right), f(t), f(int64_t{right} - ovalW), f(t));
  myContext->AddLineToPoint(f(int64_t{left} + ovalW), f(t));
  myContext->AddQuadCurveToPoint(f(left), f(t), f(left), f(int64_t{t} - ovalH));
  myContext->AddLineToPoint(f(left), f(int64_t{b} + ovalH));
  myContext->AddQuadCurveToPoint(f(left), f(b), f(int64_t{left} + ovalW), f(b));
  if (fill) {
    myContext->FillPath();
  } else {
    myContext->StrokePath();
  }
}

void EasyOverlayWindow::FillRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ovalW,
                                      int32_t ovalH) {
  doDrawRoundRect(x, y, w, h, ovalW, ovalH, true);
}

void EasyOverlayWindow::DrawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ovalW,
                                      int32_t ovalH) {
  const int32_t lw = LineWidth();
  // Inset by half the line width through ToInt32: x 10 with width 3 gives 11.5, taken to 11, and w
  // 100 becomes 97.
  const int32_t insetX = framework::ToInt32(x + lw / 2.0);
  const int32_t insetY = framework::ToInt32(y + lw / 2.0);
  doDrawRoundRect(insetX, insetY, I32(int64_t{w} - lw), I32(int64_t{h} - lw), ovalW, ovalH, false);
}

// --- Text ---

void EasyOverlayWindow::DrawString(const framework::String& text, int32_t x, int32_t y) {
  const int32_t H = Height();
  // Encoding 1 is MacRoman in Quartz's numbering; the context takes the text as it comes.
  myContext->SelectFont(TextFont(), static_cast<double>(TextSize()), 1);
  // The text is placed one text size below y, after the flip: Height() 200, y 10 and size 36 put
  // it at 154.
  myContext->ShowTextAtPoint(text, static_cast<float>(x),
                             static_cast<float>(I32(int64_t{H} - y - TextSize())));
}

int32_t EasyOverlayWindow::StringWidth(const framework::String& text) {
  // Measured on the graphics of a 1 x 1 scratch picture set to the overlay's font and size.
  framework::Ref<framework::Picture> scratch = framework::NewPicture(1, 1, 1);
  framework::Ref<framework::Graphics> g = scratch->Graphics();
  g->TextFont(TextFont());
  g->TextSize(TextSize());
  return framework::ToInt32(g->StringWidth(text));
}

void EasyOverlayWindow::DrawStringWithShadow(const framework::String& text, int32_t x, int32_t y,
                                             int32_t offset, int32_t transparency,
                                             framework::Color shadowColor) {
  const framework::Color colour = ForeColor();
  const int32_t alpha = ForeColorTransparency();
  // The shadow goes first, offset right and down, so the text drawn after covers it; colour is
  // restored before alpha, because ForeColor uses whichever transparency is saved.
  ForeColor(shadowColor);
  ForeColorTransparency(transparency);
  DrawString(text, I32(int64_t{x} + offset), I32(int64_t{y} + offset));
  ForeColor(colour);
  ForeColorTransparency(alpha);
  DrawString(text, x, y);
}

// --- Pictures and frames ---

void EasyOverlayWindow::DrawPicture(const framework::Ref<framework::Picture>& picture, int32_t x, int32_t y) {
  const int32_t H = Height();
  // The picture's own mask goes into the image, and y is flipped by the picture's height as well
  // as the window's.
  framework::Ref<framework::Picture> mask = picture->Mask(true);
  framework::Ref<kit::CGImageMBS> image = kit::CGCreateImageMBS(picture, mask);
  const int32_t height = picture->Height();
  myContext->DrawPicture(
      image, kit::CGMakeRectMBS(static_cast<float>(x), static_cast<float>(I32(int64_t{H} - y - height)),
                                static_cast<float>(picture->Width()), static_cast<float>(height)));
}

void EasyOverlayWindow::DrawBevelFrame(int32_t x, int32_t y, int32_t w, int32_t h,
                                       framework::Color topLeftColor, framework::Color bottomRightColor) {
  const framework::Color colour = ForeColor();
  // The bevel is drawn as n rings of 1-pixel lines, each one pixel further in; in each ring, top
  // and left go after right and bottom, so they cover the corners where they meet.
  const int32_t n = LineWidth();
  LineWidth(1);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t right = I32(int64_t{x} + w - i);
    const int32_t bottom = I32(int64_t{y} + h - i);
    ForeColor(bottomRightColor);
    DrawLine(right, I32(int64_t{y} + i), right, I32(int64_t{y} + h));
    DrawLine(I32(int64_t{x} + i), bottom, right, bottom);
    ForeColor(topLeftColor);
    DrawLine(x, I32(int64_t{y} + i), right, I32(int64_t{y} + i));
    DrawLine(I32(int64_t{x} + i), y, I32(int64_t{x} + i), bottom);
    framework::YieldToBackgroundTasks();
    // Stops before ++i could overflow when the line width is INT32_MAX.
    if (i == INT32_MAX) break;
  }
  // Colour and line width go back as they were; with n at 0 or less, no ring is drawn.
  ForeColor(colour);
  LineWidth(n);
}

// --- Events for subclasses: unhandled, they do nothing ---

void EasyOverlayWindow::Paint(EasyOverlayWindow&) {}
// Returning false here means MouseDrag and MouseUp are not called for the press.
bool EasyOverlayWindow::MouseDown(int32_t, int32_t, int32_t, int32_t, int32_t) { return false; }
void EasyOverlayWindow::MouseDrag(int32_t, int32_t, int32_t, int32_t) {}
void EasyOverlayWindow::MouseUp(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void EasyOverlayWindow::MouseMove(int32_t, int32_t, int32_t) {}
void EasyOverlayWindow::WindowDragAction(int32_t, int32_t) {}
