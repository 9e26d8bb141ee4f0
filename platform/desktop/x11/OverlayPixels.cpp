#include "platform/desktop/x11/OverlayPixels.h"

#include <algorithm>
#include <cstring>

namespace desktop {

RowSpans DrawnSpans(const uint32_t* row, int width, int alphaThreshold) {
  RowSpans spans;
  const uint32_t threshold = static_cast<uint32_t>(std::clamp(alphaThreshold, 1, 255)) << 24;
  int x = 0;
  while (x < width) {
    while (x < width && row[x] < threshold) ++x;
    if (x == width) break;
    const int begin = x;
    while (x < width && row[x] >= threshold) ++x;
    spans.push_back({begin, x});
  }
  return spans;
}

std::vector<ShapeRect> BandedRects(const std::vector<RowSpans>& rows) {
  std::vector<ShapeRect> rects;
  const int height = static_cast<int>(rows.size());
  int y = 0;
  while (y < height) {
    int bandEnd = y + 1;
    while (bandEnd < height && rows[bandEnd] == rows[y]) ++bandEnd;
    for (const PixelSpan& span : rows[y])
      rects.push_back({span.begin, y, span.end - span.begin, bandEnd - y});
    y = bandEnd;
  }
  return rects;
}

RowRange ChangedRows(const QImage& a, const QImage& b) {
  RowRange range;
  if (a.size() != b.size()) return {0, std::max(a.height(), b.height()) - 1};
  const size_t rowBytes = static_cast<size_t>(a.width()) * 4;
  const int height = a.height();
  int first = 0;
  while (first < height && std::memcmp(a.constScanLine(first), b.constScanLine(first), rowBytes) == 0)
    ++first;
  if (first == height) return range;
  int last = height - 1;
  while (last > first && std::memcmp(a.constScanLine(last), b.constScanLine(last), rowBytes) == 0) --last;
  return {first, last};
}

void OpaqueRow(const uint32_t* source, uint32_t* target, int width, int alphaThreshold) {
  const uint32_t threshold = static_cast<uint32_t>(std::clamp(alphaThreshold, 1, 255));
  for (int x = 0; x < width; ++x) {
    const uint32_t pixel = source[x];
    const uint32_t alpha = pixel >> 24;
    if (alpha == 255) {
      target[x] = pixel;
    } else if (alpha < threshold) {
      target[x] = 0;
    } else {
      // Rounded division so that a colour premultiplied and brought back lands on itself.
      auto channel = [&](int shift) {
        const uint32_t value = (pixel >> shift) & 0xff;
        return std::min<uint32_t>(255, (value * 255 + alpha / 2) / alpha) << shift;
      };
      target[x] = 0xff000000u | channel(16) | channel(8) | channel(0);
    }
  }
}

}  // namespace desktop
