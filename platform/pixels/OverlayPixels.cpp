#include "platform/pixels/OverlayPixels.h"

#include "platform/pixels/PixelBlocks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace pixels {

using blocks::kBlock;

namespace {

constexpr uint32_t kAllBits = (1u << kBlock) - 1;

// 255 * 65536 / alpha, rounded: un-premultiplying by a multiplication rather than a division.
const std::array<uint32_t, 256> kUnpremultiply = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t alpha = 1; alpha < 256; ++alpha) table[alpha] = (255u * 65536u + alpha / 2) / alpha;
  return table;
}();

uint32_t Unpremultiplied(uint32_t pixel) {
  if ((pixel & 0xffffff) == 0) return 0xff000000u;  // black stays black: the ring's edges
  const uint32_t factor = kUnpremultiply[pixel >> 24];
  auto channel = [&](int shift) {
    const uint32_t value = (((pixel >> shift) & 0xff) * factor + 0x8000) >> 16;
    return std::min<uint32_t>(value, 255) << shift;
  };
  return 0xff000000u | channel(16) | channel(8) | channel(0);
}

// The first x from `from` on whose pixel is drawn (wanted true) or clear (wanted false); width if none.
int FindEdge(const uint32_t* row, int from, int width, bool wanted) {
  int x = from;
  for (; x + kBlock <= width; x += kBlock) {
    const uint32_t drawn = blocks::DrawnBits(row + x);
    if (const uint32_t found = wanted ? drawn : ~drawn & kAllBits) return x + std::countr_zero(found);
  }
  while (x < width && ((row[x] >> 24) != 0) != wanted) ++x;
  return x;
}

}  // namespace

void DrawnSpans(const uint32_t* row, int width, RowSpans& spans) {
  spans.clear();
  int x = 0;
  while (x < width) {
    const int begin = FindEdge(row, x, width, true);
    if (begin == width) break;
    x = FindEdge(row, begin, width, false);
    spans.push_back({begin, x});
  }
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

ShapeRect ChangedRect(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return {0, 0, std::max(a.width(), b.width()), std::max(a.height(), b.height())};
  const int width = a.width(), height = a.height();
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  auto rowA = [&](int y) { return reinterpret_cast<const uint32_t*>(a.constScanLine(y)); };
  auto rowB = [&](int y) { return reinterpret_cast<const uint32_t*>(b.constScanLine(y)); };
  // The same picture again is the common case (a flush that changed nothing): one comparison of the
  // whole block when the rows lie back to back.
  if (a.bytesPerLine() == static_cast<qsizetype>(rowBytes) && b.bytesPerLine() == a.bytesPerLine() &&
      std::memcmp(a.constBits(), b.constBits(), rowBytes * static_cast<size_t>(height)) == 0)
    return {};
  int top = 0;
  while (top < height && std::memcmp(rowA(top), rowB(top), rowBytes) == 0) ++top;
  if (top == height) return {};
  int bottom = height - 1;
  while (bottom > top && std::memcmp(rowA(bottom), rowB(bottom), rowBytes) == 0) --bottom;
  // Columns already inside the rectangle need no looking at, and a row whose outside part is the same
  // (most rows, once the first ones have set the edges) is passed with two block comparisons.
  int left = width, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const uint32_t* pa = rowA(y);
    const uint32_t* pb = rowB(y);
    if (std::memcmp(pa, pb, static_cast<size_t>(left) * 4) != 0) {
      int x = 0;
      while (pa[x] == pb[x]) ++x;
      left = x;
    }
    const int from = std::max(right + 1, left);
    if (from < width && std::memcmp(pa + from, pb + from, static_cast<size_t>(width - from) * 4) != 0) {
      int x = width - 1;
      while (pa[x] == pb[x]) --x;
      right = x;
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

bool DrawnChanged(const uint32_t* before, const uint32_t* after, int count) {
  using blocks::Load;
  const blocks::Quad zero = {0, 0, 0, 0};
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const blocks::Quad flipped = ((Load(before + i) >> 24) == zero) ^ ((Load(after + i) >> 24) == zero);
    if (blocks::OrLanes(flipped) != 0) return true;
  }
  for (; i < count; ++i)
    if (((before[i] >> 24) == 0) != ((after[i] >> 24) == 0)) return true;
  return false;
}

namespace {

// Builds a row's spans from the drawn pixels of consecutive pieces of it, left to right.
class SpanBuilder {
 public:
  explicit SpanBuilder(RowSpans& spans) : spans_(spans) { spans_.clear(); }
  // count pixels from x on, bit i of drawn set for x + i.
  void Add(int x, int count, uint32_t drawn) {
    const uint32_t all = count >= 32 ? ~0u : (1u << count) - 1;
    // A bit for each pixel that differs from the one before it: where runs begin and end.
    for (uint32_t edges = (drawn ^ (drawn << 1 | (open_ >= 0 ? 1u : 0u))) & all; edges != 0;
         edges &= edges - 1) {
      const int i = std::countr_zero(edges);
      Pixel(x + i, (drawn >> i & 1) != 0);
    }
  }
  void Pixel(int x, bool drawn) {
    if (drawn && open_ < 0) {
      open_ = x;
    } else if (!drawn && open_ >= 0) {
      spans_.push_back({open_, x});
      open_ = -1;
    }
  }
  void End(int width) {
    if (open_ >= 0) spans_.push_back({open_, width});
  }

 private:
  RowSpans& spans_;
  int open_ = -1;
};

template <bool kWriteClear>
void Opaque(const uint32_t* source, uint32_t* target, int width, SpanBuilder* spans = nullptr) {
  auto one = [&](int i) {
    const uint32_t alpha = source[i] >> 24;
    if (alpha == 255)
      target[i] = source[i];
    else if (alpha != 0)
      target[i] = Unpremultiplied(source[i]);
    else if (kWriteClear)
      target[i] = 0;
  };
  int x = 0;
  for (; x + kBlock <= width; x += kBlock) {
    if (blocks::AllOpaque(source + x)) {
      blocks::CopyBlock(source + x, target + x);
      if (spans) spans->Add(x, kBlock, kAllBits);
      continue;
    }
    if (blocks::AllClear(source + x)) {
      static constexpr uint32_t kZeros[kBlock] = {};
      if (kWriteClear) blocks::CopyBlock(kZeros, target + x);
      if (spans) spans->Add(x, kBlock, 0);
      continue;
    }
    for (int i = x; i < x + kBlock; ++i) one(i);
    if (spans) spans->Add(x, kBlock, blocks::DrawnBits(source + x));
  }
  for (; x < width; ++x) {
    one(x);
    if (spans) spans->Pixel(x, (source[x] >> 24) != 0);
  }
  if (spans) spans->End(width);
}

}  // namespace

void OpaqueRow(const uint32_t* source, uint32_t* target, int width) { Opaque<true>(source, target, width); }

void OpaqueDrawnRow(const uint32_t* source, uint32_t* target, int width) {
  Opaque<false>(source, target, width);
}

void OpaqueDrawnRow(const uint32_t* source, uint32_t* target, int width, RowSpans& spans) {
  SpanBuilder builder(spans);
  Opaque<false>(source, target, width, &builder);
}

void CopyRow(const uint32_t* source, uint32_t* target, int width) {
  int x = 0;
  for (; x + kBlock <= width; x += kBlock) blocks::CopyBlock(source + x, target + x);
  if (x < width) std::memcpy(target + x, source + x, static_cast<size_t>(width - x) * 4);
}

}  // namespace pixels
