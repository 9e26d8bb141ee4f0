#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

// The pixel work behind an overlay window, kept apart from X so that it can be checked directly: which
// part changed since the last picture, which pixels count as drawn (the window's shape), and what a
// window without an alpha channel shows for a premultiplied pixel.
namespace pixels {

// A pixel is drawn when anything at all is drawn there (alpha 1 or more): the same rule that decides
// which pixels take clicks. Without a compositing manager a drawn pixel shows opaque, in its own colour,
// which gives anti-aliased edges a hard outline; any higher threshold would make a shape drawn twice over
// (as the ring is) change its outline between the two flushes, and faint drawing would vanish.

// A run of pixels [begin, end) in one row.
struct PixelSpan {
  int begin = 0;
  int end = 0;
  bool operator==(const PixelSpan&) const = default;
};
using RowSpans = std::vector<PixelSpan>;

struct ShapeRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const ShapeRect&) const = default;
};

// The runs of drawn pixels of one ARGB32 row, into spans (whose memory is reused: a row is looked at on
// every change).
void DrawnSpans(const uint32_t* row, int width, RowSpans& spans);

// One rectangle per span, rows with identical spans merged into bands: the rectangles come sorted by y,
// then x, and every rectangle of a band has the band's y and height (the X SHAPE "YX-banded" order).
std::vector<ShapeRect> BandedRects(const std::vector<RowSpans>& rows);

// The smallest rectangle holding every pixel in which two ARGB32 pictures of the same size differ;
// empty when they are the same. Pictures of different sizes differ everywhere (the larger size).
ShapeRect ChangedRect(const QImage& a, const QImage& b);

// Whether any of count pixels turns from clear (alpha 0) to drawn or back: only then can the shape of
// their row change.
bool DrawnChanged(const uint32_t* before, const uint32_t* after, int count);

// What a window without an alpha channel shows for premultiplied pixels: a drawn pixel gets its colour
// back un-premultiplied and opaque; the clear ones (outside the window's shape) become 0.
void OpaqueRow(const uint32_t* source, uint32_t* target, int width);
// The same for the drawn pixels only: the others keep what target held. A shaped window never shows
// them, and a picture that mostly clears (the magnifier's rim alone) then writes next to nothing.
void OpaqueDrawnRow(const uint32_t* source, uint32_t* target, int width);
// OpaqueDrawnRow of a whole row, and its DrawnSpans in the same pass: the tests that pick how each block
// is converted also tell which of its pixels are drawn.
void OpaqueDrawnRow(const uint32_t* source, uint32_t* target, int width, RowSpans& spans);

// A plain copy of a row, made for memory that another process (the X server) reads next.
void CopyRow(const uint32_t* source, uint32_t* target, int width);

}  // namespace pixels
