#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

// The pixel work behind an overlay window, kept apart from X so that it can be checked directly: which
// rows changed since the last picture, which pixels count as drawn (the window's shape), and what a
// window without an alpha channel shows for a premultiplied pixel.
namespace desktop {

// Without a compositing manager a pixel is either shown or not; it is shown when at least half covered,
// which keeps the outline of anti-aliased drawing where the eye puts it. With one, every pixel that is
// not fully clear is shown with its own alpha.
inline constexpr int kOpaqueShapeAlpha = 128;
inline constexpr int kCompositedShapeAlpha = 1;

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
  bool operator==(const ShapeRect&) const = default;
};

// Rows first..last (inclusive); empty when last < first.
struct RowRange {
  int first = 0;
  int last = -1;
  bool empty() const { return last < first; }
  bool operator==(const RowRange&) const = default;
};

// The runs of pixels of one ARGB32 row whose alpha is at least alphaThreshold.
RowSpans DrawnSpans(const uint32_t* row, int width, int alphaThreshold);

// One rectangle per span, rows with identical spans merged into bands: the rectangles come sorted by y,
// then x, and every rectangle of a band has the band's y and height (the X SHAPE "YX-banded" order).
std::vector<ShapeRect> BandedRects(const std::vector<RowSpans>& rows);

// The rows in which two ARGB32 pictures of the same size differ.
RowRange ChangedRows(const QImage& a, const QImage& b);

// What a window without an alpha channel shows for premultiplied pixels: a pixel with alpha at least
// alphaThreshold gets its colour back un-premultiplied and opaque; the others (outside the window's
// shape) become 0.
void OpaqueRow(const uint32_t* source, uint32_t* target, int width, int alphaThreshold);

}  // namespace desktop
