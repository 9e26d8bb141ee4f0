#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

// The pixel work behind an overlay window, kept apart from X so that it can be checked directly: which
// part changed since the last picture, which pixels count as drawn (the window's shape), and what a
// window without an alpha channel shows for a premultiplied pixel.
namespace desktop {

// A pixel is drawn when anything at all is drawn there (alpha 1 or more): the same rule that decides
// which pixels take clicks. Without a compositing manager a drawn pixel shows opaque, in its own colour,
// which gives anti-aliased edges a hard outline; any higher threshold would make a shape drawn twice over
// (as the ring is) change its outline between the two flushes, and faint drawing would vanish.
inline constexpr int kDrawnAlpha = 1;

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

// The runs of pixels of one ARGB32 row whose alpha is at least alphaThreshold (1 to 255), into spans
// (whose memory is reused: a row is looked at on every change).
void DrawnSpans(const uint32_t* row, int width, RowSpans& spans, int alphaThreshold = kDrawnAlpha);
RowSpans DrawnSpans(const uint32_t* row, int width, int alphaThreshold = kDrawnAlpha);

// One rectangle per span, rows with identical spans merged into bands: the rectangles come sorted by y,
// then x, and every rectangle of a band has the band's y and height (the X SHAPE "YX-banded" order).
std::vector<ShapeRect> BandedRects(const std::vector<RowSpans>& rows);

// The smallest rectangle holding every pixel in which two ARGB32 pictures of the same size differ;
// empty when they are the same. Pictures of different sizes differ everywhere (the larger size).
ShapeRect ChangedRect(const QImage& a, const QImage& b);

// The run from the first to the last pixel in which two rows of width pixels differ; empty ({0, 0}) when
// they are the same. Looking at each row on its own keeps a change shaped like a disc from dragging in the
// unchanged corners of its bounding rectangle.
PixelSpan ChangedSpan(const uint32_t* a, const uint32_t* b, int width);

// Whether any of count pixels turns from clear (alpha 0) to drawn or back: only then can the shape of
// their row change.
bool DrawnChanged(const uint32_t* before, const uint32_t* after, int count);

// What becomes of the pixels that are not drawn when a row is converted. A window whose shape is cut to
// the drawn pixels never shows the others, so they need not be written at all (Keep: the target keeps
// what it holds); a window without a shape shows them, as 0 (Zero).
enum class ClearPixels { Zero, Keep };

// What a window without an alpha channel shows for premultiplied pixels: a pixel with alpha at least
// alphaThreshold gets its colour back un-premultiplied and opaque; the others (outside the window's
// shape) become 0, or are left as they are.
void OpaqueRow(const uint32_t* source, uint32_t* target, int width, int alphaThreshold = kDrawnAlpha,
               ClearPixels clear = ClearPixels::Zero);

// OpaqueRow at the drawn threshold (kDrawnAlpha) that also copies the source into copy and gives the
// runs of drawn pixels it met, as DrawnSpans would: keeping a row, converting it and finding its shape in
// one pass while the row is in the cache.
void OpaqueRow(const uint32_t* source, uint32_t* target, uint32_t* copy, int width, ClearPixels clear,
               RowSpans& drawn);

// The runs of a row whose pixels in range were replaced by pixels with the runs inside (which lie within
// range), into result: row's runs outside the range, inside's runs within it, joined where they meet.
void SpliceSpans(const RowSpans& row, const PixelSpan& range, const RowSpans& inside, RowSpans& result);

// The pixels in runs of both a and b, as runs, into result.
void IntersectSpans(const RowSpans& a, const RowSpans& b, RowSpans& result);

// A plain copy of a row, made for memory that another process (the X server) reads next.
void CopyRow(const uint32_t* source, uint32_t* target, int width);

}  // namespace desktop
