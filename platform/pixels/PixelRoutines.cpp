#include "platform/pixels/PixelRoutines.h"

#include "platform/pixels/PixelBlocks.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pixels {

// A block at a time where the block is opaque, which is a plain copy, or clear, which leaves the row as
// it is. A magnified image is opaque almost everywhere, a rendered shape mostly clear.
void LayRow(QRgb* under, const QRgb* over, int from, int to) {
  int x = from;
  for (; to - x >= blocks::kBlock; x += blocks::kBlock) {
    if (blocks::AllOpaque(over + x)) {
      std::memcpy(under + x, over + x, blocks::kBlock * sizeof(QRgb));
    } else if (!blocks::AllClear(over + x)) {
      for (int i = x; i < x + blocks::kBlock; ++i) LayOver(under[i], over[i]);
    }
  }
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
    EnlargeRow(in + firstColumn, firstPhase, out + left, out + right, factor);
  }
}

void EnlargeRow(const QRgb* from, int phase, QRgb* to, QRgb* end, int factor) {
  // The first block may be cut by the target's edge, and so may the last.
  for (int i = phase; i < factor && to < end; ++i) *to++ = *from;
  ++from;
  if (factor == 2) {
#if defined(__SSE2__)
    // Four source pixels make eight: each one twice, side by side; sixteen at a time while they last.
    for (; end - to >= 16; to += 16, from += 8) {
      const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi32(first, first));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), _mm_unpackhi_epi32(first, first));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpacklo_epi32(second, second));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 12), _mm_unpackhi_epi32(second, second));
    }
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

}  // namespace pixels
