#include "platform/desktop/x11/OverlayPixels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace desktop {

namespace {

// Pixels are looked at in blocks of this many, so that the common cases (a block all clear, all drawn,
// all opaque) cost one vectorised test instead of a branch per pixel.
constexpr int kBlock = 16;

uint32_t MinAlpha(const uint32_t* p) {
  uint32_t least = 255;
  for (int i = 0; i < kBlock; ++i) least = std::min(least, p[i] >> 24);
  return least;
}

uint32_t MaxAlpha(const uint32_t* p) {
  uint32_t most = 0;
  for (int i = 0; i < kBlock; ++i) most = std::max(most, p[i] >> 24);
  return most;
}

// Four pixels at once (GCC's and Clang's portable vectors): the block tests below compile to a few SIMD
// instructions on any target.
using Quad = uint32_t __attribute__((vector_size(16)));

Quad Load(const uint32_t* p) {
  Quad quad;
  std::memcpy(&quad, p, sizeof quad);
  return quad;
}

uint32_t Lanes(Quad quad, uint32_t (*combine)(uint32_t, uint32_t)) {
  return combine(combine(quad[0], quad[1]), combine(quad[2], quad[3]));
}

#if defined(__SSE2__)
// One bit a pixel for kBlock pixels, lowest bit first: set where the pixel's alpha equals `alpha`. The
// edges of a row's runs are then found with one count of trailing zeros instead of a test per pixel.
uint32_t AlphaBits(const uint32_t* p, int alpha) {
  const __m128i wanted = _mm_set1_epi32(alpha);
  auto quad = [&](int i) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    return _mm_cmpeq_epi32(_mm_srli_epi32(pixels, 24), wanted);
  };
  const __m128i bytes =
      _mm_packs_epi16(_mm_packs_epi32(quad(0), quad(4)), _mm_packs_epi32(quad(8), quad(12)));
  return static_cast<uint32_t>(_mm_movemask_epi8(bytes));
}
constexpr uint32_t kAllBits = (1u << kBlock) - 1;

__m128i Quad4(const uint32_t* p, int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); }

// Whether the alpha byte (the top one of each lane) is all ones, or all zeros, in every lane.
bool AlphaBytesAre(__m128i combined, __m128i wanted) {
  return (_mm_movemask_epi8(_mm_cmpeq_epi8(combined, wanted)) & 0x8888) == 0x8888;
}
#endif

bool AllOpaque(const uint32_t* p) {
#if defined(__SSE2__)
  const __m128i all =
      _mm_and_si128(_mm_and_si128(Quad4(p, 0), Quad4(p, 4)), _mm_and_si128(Quad4(p, 8), Quad4(p, 12)));
  return AlphaBytesAre(all, _mm_set1_epi8(-1));
#else
  const Quad all = Load(p) & Load(p + 4) & Load(p + 8) & Load(p + 12);
  return Lanes(all, [](uint32_t a, uint32_t b) { return a & b; }) >> 24 == 255;
#endif
}

bool AllClear(const uint32_t* p) {
#if defined(__SSE2__)
  const __m128i any =
      _mm_or_si128(_mm_or_si128(Quad4(p, 0), Quad4(p, 4)), _mm_or_si128(Quad4(p, 8), Quad4(p, 12)));
  return AlphaBytesAre(any, _mm_setzero_si128());
#else
  const Quad any = Load(p) | Load(p + 4) | Load(p + 8) | Load(p + 12);
  return Lanes(any, [](uint32_t a, uint32_t b) { return a | b; }) >> 24 == 0;
#endif
}

// Every pixel's alpha is at least 1: no lane compares equal to zero after the shift.
bool AllDrawn(const uint32_t* p) {
  const Quad zero = {0, 0, 0, 0};
  const Quad clear = ((Load(p) >> 24) == zero) | ((Load(p + 4) >> 24) == zero) |
                     ((Load(p + 8) >> 24) == zero) | ((Load(p + 12) >> 24) == zero);
  return Lanes(clear, [](uint32_t a, uint32_t b) { return a | b; }) == 0;
}

// The rows go to memory that the X server reads next, in another process: storing them past the cache
// (streaming stores) spares fetching each line first only for the server to take it away again, which
// for a whole 800 x 800 picture halves the time of the copy.
void StreamBlock(const uint32_t* source, uint32_t* target) {
#if defined(__SSE2__)
  if ((reinterpret_cast<uintptr_t>(target) & 15) == 0) {
    for (int i = 0; i < kBlock; i += 4)
      _mm_stream_si128(reinterpret_cast<__m128i*>(target + i),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)));
    return;
  }
#endif
  std::memcpy(target, source, sizeof(uint32_t) * kBlock);
}

// Streaming stores are weakly ordered: they must be visible before the request that reads them is sent.
void StreamDone() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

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

// The first x from `from` on whose pixel is drawn (wanted true) or not drawn (wanted false); width if none.
int FindEdge(const uint32_t* row, int from, int width, uint32_t threshold, bool wanted) {
  int x = from;
#if defined(__SSE2__)
  if (threshold == 1) {
    for (; x + kBlock <= width; x += kBlock) {
      const uint32_t clear = AlphaBits(row + x, 0);
      if (const uint32_t found = wanted ? ~clear & kAllBits : clear) return x + std::countr_zero(found);
    }
    while (x < width && ((row[x] >> 24) != 0) != wanted) ++x;
    return x;
  }
#endif
  while (x < width && x % kBlock != 0 && ((row[x] >> 24) >= threshold) != wanted) ++x;
  if (x < width && x % kBlock != 0) return x;
  while (x + kBlock <= width) {
    // A whole block without the pixel looked for is skipped at once.
    const bool none = wanted ? (threshold == 1 ? AllClear(row + x) : MaxAlpha(row + x) < threshold)
                             : (threshold == 1 ? AllDrawn(row + x) : MinAlpha(row + x) >= threshold);
    if (!none) break;
    x += kBlock;
  }
  while (x < width && ((row[x] >> 24) >= threshold) != wanted) ++x;
  return x;
}

}  // namespace

RowSpans DrawnSpans(const uint32_t* row, int width, int alphaThreshold) {
  RowSpans spans;
  DrawnSpans(row, width, spans, alphaThreshold);
  return spans;
}

void DrawnSpans(const uint32_t* row, int width, RowSpans& spans, int alphaThreshold) {
  spans.clear();
  const uint32_t threshold = static_cast<uint32_t>(std::clamp(alphaThreshold, 1, 255));
  int x = 0;
  while (x < width) {
    const int begin = FindEdge(row, x, width, threshold, true);
    if (begin == width) break;
    x = FindEdge(row, begin, width, threshold, false);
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
  const Quad zero = {0, 0, 0, 0};
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const Quad flipped = ((Load(before + i) >> 24) == zero) ^ ((Load(after + i) >> 24) == zero);
    if (Lanes(flipped, [](uint32_t a, uint32_t b) { return a | b; }) != 0) return true;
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
void Opaque(const uint32_t* source, uint32_t* target, int width, int alphaThreshold,
            SpanBuilder* spans = nullptr) {
  const uint32_t threshold = static_cast<uint32_t>(std::clamp(alphaThreshold, 1, 255));
  auto one = [&](int i) {
    const uint32_t alpha = source[i] >> 24;
    if (alpha == 255)
      target[i] = source[i];
    else if (alpha >= threshold)
      target[i] = Unpremultiplied(source[i]);
    else if (kWriteClear)
      target[i] = 0;
  };
  // The spans are of drawn pixels (alpha 1 or more) whatever the threshold of the conversion.
  auto drawnBits = [&](int x) {
#if defined(__SSE2__)
    return ~AlphaBits(source + x, 0) & kAllBits;
#else
    uint32_t bits = 0;
    for (int i = 0; i < kBlock; ++i) bits |= uint32_t{(source[x + i] >> 24) != 0} << i;
    return bits;
#endif
  };
  int x = 0;
  for (; x + kBlock <= width; x += kBlock) {
    if (AllOpaque(source + x)) {
      StreamBlock(source + x, target + x);
      if (spans) spans->Add(x, kBlock, (1u << kBlock) - 1);
      continue;
    }
    if (threshold == 1 ? AllClear(source + x) : MaxAlpha(source + x) < threshold) {
      static constexpr uint32_t kZeros[kBlock] = {};
      if (kWriteClear) StreamBlock(kZeros, target + x);
      if (spans) spans->Add(x, kBlock, threshold == 1 ? 0 : drawnBits(x));
      continue;
    }
    for (int i = x; i < x + kBlock; ++i) one(i);
    if (spans) spans->Add(x, kBlock, drawnBits(x));
  }
  for (; x < width; ++x) {
    one(x);
    if (spans) spans->Pixel(x, (source[x] >> 24) != 0);
  }
  if (spans) spans->End(width);
  StreamDone();
}

}  // namespace

void OpaqueRow(const uint32_t* source, uint32_t* target, int width, int alphaThreshold) {
  Opaque<true>(source, target, width, alphaThreshold);
}

void OpaqueDrawnRow(const uint32_t* source, uint32_t* target, int width, int alphaThreshold) {
  Opaque<false>(source, target, width, alphaThreshold);
}

void OpaqueDrawnRow(const uint32_t* source, uint32_t* target, int width, RowSpans& spans) {
  SpanBuilder builder(spans);
  Opaque<false>(source, target, width, kDrawnAlpha, &builder);
}

void CopyRow(const uint32_t* source, uint32_t* target, int width) {
  int x = 0;
  for (; x + kBlock <= width; x += kBlock) StreamBlock(source + x, target + x);
  std::memcpy(target + x, source + x, static_cast<size_t>(width - x) * 4);
  StreamDone();
}

}  // namespace desktop
