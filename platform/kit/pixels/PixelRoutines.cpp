#include "platform/kit/pixels/PixelRoutines.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit::pixels {

// Eight at a time where the eight are opaque, which is a plain copy; pixels are read two to a word to
// tell. A magnified image is opaque almost everywhere.
void LayRow(QRgb* under, const QRgb* over, int from, int to) {
  constexpr uint64_t kOpaque = 0xff000000'ff000000u;
  const auto pair = [](const QRgb* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  };
  const auto eight = [&](int x) {
    if ((pair(over + x) & pair(over + x + 2) & pair(over + x + 4) & pair(over + x + 6) & kOpaque) ==
        kOpaque) {
      std::memcpy(under + x, over + x, 8 * sizeof(QRgb));
    } else {
      for (int i = x; i < x + 8; ++i) LayOver(under[i], over[i]);
    }
  };
  int x = from;
#if defined(__SSE2__)
  // Sixteen at a time: one test of the sixteen alpha bytes together, four stores.
  for (; to - x >= 16; x += 16) {
    const auto* in = reinterpret_cast<const __m128i*>(over + x);
    const __m128i a = _mm_loadu_si128(in), b = _mm_loadu_si128(in + 1), c = _mm_loadu_si128(in + 2),
                  d = _mm_loadu_si128(in + 3);
    const __m128i all = _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d));
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_set1_epi8(-1))) & 0x8888) != 0x8888) {
      eight(x);
      eight(x + 8);
      continue;
    }
    auto* out = reinterpret_cast<__m128i*>(under + x);
    _mm_storeu_si128(out, a);
    _mm_storeu_si128(out + 1, b);
    _mm_storeu_si128(out + 2, c);
    _mm_storeu_si128(out + 3, d);
  }
#endif
  for (; to - x >= 8; x += 8) eight(x);
  for (; x < to; ++x) LayOver(under[x], over[x]);
}

// Rows that repeat the row above are copied whole; within a row each source pixel is written factor
// times without a division per pixel.
void EnlargeInBlocks(const QImage& source, int sourceX, int sourceY, QImage& target, int x, int y, int width,
                     int height, int factor) {
  if (factor < 1 || source.format() != QImage::Format_ARGB32_Premultiplied ||
      target.format() != QImage::Format_ARGB32_Premultiplied)
    return;
  // The span of target positions, along one axis, that lie on the target and inside the destination
  // and whose source position lies on the source (worked out in 64 bits: no sum here can overflow).
  auto span = [factor](int64_t at, int64_t size, int64_t targetSize, int64_t sourceAt, int64_t sourceSize) {
    const int64_t from = std::max({int64_t{0}, at, at + std::max(int64_t{0}, -sourceAt) * factor});
    const int64_t to = std::min({targetSize, at + size, at + (sourceSize - sourceAt) * factor});
    return std::pair<int, int>(static_cast<int>(from), static_cast<int>(std::max(from, to)));
  };
  const auto [left, right] = span(x, width, target.width(), sourceX, source.width());
  const auto [top, bottom] = span(y, height, target.height(), sourceY, source.height());
  if (left >= right || top >= bottom) return;
  // Pixels shared with another picture would be copied before the first write; when every one of them
  // is about to be overwritten, new ones do.
  if (!target.isDetached() && left == 0 && top == 0 && right == target.width() && bottom == target.height())
    target = QImage(target.size(), target.format());
  uchar* const bits = target.bits();
  const qsizetype stride = target.bytesPerLine();
  const auto rowOf = [&](int ty) { return reinterpret_cast<QRgb*>(bits + ty * stride); };
  const int firstColumn = static_cast<int>(sourceX + (int64_t{left} - x) / factor);
  const int firstPhase = static_cast<int>((int64_t{left} - x) % factor);
  for (int ty = top; ty < bottom; ++ty) {
    QRgb* const out = rowOf(ty);
    const int64_t rowInBlock = (int64_t{ty} - y) % factor;
    if (ty > top && rowInBlock != 0) {
      std::memcpy(out + left, rowOf(ty - 1) + left, sizeof(QRgb) * static_cast<size_t>(right - left));
      continue;
    }
    const auto* in = reinterpret_cast<const QRgb*>(
        source.constScanLine(static_cast<int>(sourceY + (int64_t{ty} - y) / factor)));
    const QRgb* from = in + firstColumn;
    QRgb* to = out + left;
    QRgb* const end = out + right;
    // The first block may be cut by the target's edge, and so may the last.
    for (int i = firstPhase; i < factor && to < end; ++i) *to++ = *from;
    ++from;
    if (factor == 2) {
#if defined(__SSE2__)
      // Four source pixels make eight: each one twice, side by side.
      for (; end - to >= 8; to += 8, from += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi32(four, four));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), _mm_unpackhi_epi32(four, four));
      }
#endif
      for (; end - to >= 2; to += 2, ++from) to[0] = to[1] = *from;
    } else {
      for (; end - to >= factor; ++from)
        for (int i = 0; i < factor; ++i) *to++ = *from;
    }
    while (to < end) *to++ = *from;
  }
}

}  // namespace kit::pixels
