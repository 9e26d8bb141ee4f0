#include "platform/pixels/OverlayPixels.h"

#include "platform/pixels/PixelBlocks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // Within a run, which is most blocks: nothing begins or ends.
    if (drawn == (open_ >= 0 ? all : 0u)) return;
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
#if defined(__SSE2__)
    // The block's pixels are loaded once, tested and stored from the same registers. In a block that is
    // neither wholly opaque nor wholly clear (a shape's edge), the opaque and clear pixels are still
    // written four at a time, and only the translucent ones one by one.
    const auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto store = [](uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    const __m128i quads[4] = {load(source + x), load(source + x + 4), load(source + x + 8),
                              load(source + x + 12)};
    const __m128i all = _mm_and_si128(_mm_and_si128(quads[0], quads[1]), _mm_and_si128(quads[2], quads[3]));
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_set1_epi8(-1))) & 0x8888) == 0x8888) {
      for (int q = 0; q < 4; ++q) store(target + x + 4 * q, quads[q]);
      if (spans) spans->Add(x, kBlock, kAllBits);
      continue;
    }
    uint32_t opaque = 0, clear = 0;
    __m128i opaqueLanes[4], clearLanes[4];
    for (int q = 0; q < 4; ++q) {
      const __m128i alpha = _mm_srli_epi32(quads[q], 24);
      opaqueLanes[q] = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
      clearLanes[q] = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
      opaque |= static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(opaqueLanes[q]))) << (4 * q);
      clear |= static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(clearLanes[q]))) << (4 * q);
    }
    if (clear == kAllBits) {
      if (kWriteClear)
        for (int q = 0; q < 4; ++q) store(target + x + 4 * q, _mm_setzero_si128());
      if (spans) spans->Add(x, kBlock, 0);
      continue;
    }
    for (int q = 0; q < 4; ++q) {
      // Opaque pixels as they are; clear ones 0, or what the target held; translucent ones follow.
      const __m128i kept =
          kWriteClear ? _mm_setzero_si128() : _mm_and_si128(load(target + x + 4 * q), clearLanes[q]);
      store(target + x + 4 * q, _mm_or_si128(_mm_and_si128(quads[q], opaqueLanes[q]), kept));
    }
    for (uint32_t translucent = ~(opaque | clear) & kAllBits; translucent != 0;
         translucent &= translucent - 1) {
      const int i = x + std::countr_zero(translucent);
      target[i] = Unpremultiplied(source[i]);
    }
    if (spans) spans->Add(x, kBlock, ~clear & kAllBits);
#else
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
#endif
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
