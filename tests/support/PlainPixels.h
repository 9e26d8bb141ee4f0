#pragma once

// The pixel routines written as the plainest per-pixel loops, for the tests to hold the fast
// routines to and for the benchmarks to show what the fast ones gain. Also random pictures shaped the
// way the program's are: runs of clear, opaque and translucent pixels, masks in runs of black and white.

#include "platform/pixels/OverlayPixels.h"
#include "platform/pixels/PixelRoutines.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <random>

namespace testing_support::plain {

inline void LayRow(QRgb* under, const QRgb* over, int from, int to) {
  for (int x = from; x < to; ++x) pixels::LayOver(under[x], over[x]);
}

inline void LayMaskedImage(QImage& picture, const QImage& image, const QImage& mask, int left, int top) {
  for (int y = 0; y < picture.height(); ++y) {
    const int sy = y - top;
    if (sy < 0 || sy >= image.height()) continue;
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(sy));
    const auto* shade = sy < mask.height() ? reinterpret_cast<const QRgb*>(mask.constScanLine(sy)) : nullptr;
    for (int x = 0; x < picture.width(); ++x) {
      const int sx = x - left;
      if (sx < 0 || sx >= image.width()) continue;
      const QRgb over = shade && sx < mask.width() ? pixels::SeenThroughMask(from[sx], shade[sx]) : from[sx];
      pixels::LayOver(row[x], over);
    }
  }
}

// A shape rendered alone, laid with its top-left pixel at (left, top).
inline void LayRendered(QImage& picture, const QImage& rendered, int left, int top) {
  LayMaskedImage(picture, rendered, QImage(), left, top);
}

inline void EnlargeInBlocks(const QImage& source, int sourceX, int sourceY, QImage& target, int x, int y,
                            int width, int height, int factor) {
  for (int ty = 0; ty < target.height(); ++ty) {
    if (ty < y || int64_t{ty} >= int64_t{y} + height) continue;
    const int64_t sy = sourceY + (ty - y) / factor;
    if (sy < 0 || sy >= source.height()) continue;
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(static_cast<int>(sy)));
    auto* out = reinterpret_cast<QRgb*>(target.scanLine(ty));
    for (int tx = 0; tx < target.width(); ++tx) {
      if (tx < x || int64_t{tx} >= int64_t{x} + width) continue;
      const int64_t sx = sourceX + (tx - x) / factor;
      if (sx >= 0 && sx < source.width()) out[tx] = in[sx];
    }
  }
}

// What a window without an alpha channel shows for a drawn premultiplied pixel: its colour
// un-premultiplied (by 255 * 65536 / alpha, rounded, then rounded to a byte) and opaque.
inline uint32_t Opaque(uint32_t pixel) {
  const uint32_t alpha = pixel >> 24;
  if (alpha == 255) return pixel;
  const uint32_t factor = (255u * 65536u + alpha / 2) / alpha;
  uint32_t out = 0xff000000u;
  for (int shift : {16, 8, 0})
    out |= std::min<uint32_t>((((pixel >> shift) & 0xff) * factor + 0x8000) >> 16, 255) << shift;
  return out;
}

// Clear pixels become 0 when writeClear, and are left alone otherwise.
inline void OpaqueRow(const uint32_t* source, uint32_t* target, int width, bool writeClear) {
  for (int x = 0; x < width; ++x) {
    if (source[x] >> 24 != 0)
      target[x] = Opaque(source[x]);
    else if (writeClear)
      target[x] = 0;
  }
}

inline pixels::RowSpans DrawnSpans(const uint32_t* row, int width) {
  pixels::RowSpans spans;
  for (int x = 0; x < width; ++x) {
    if (row[x] >> 24 == 0) continue;
    if (!spans.empty() && spans.back().end == x)
      spans.back().end = x + 1;
    else
      spans.push_back({x, x + 1});
  }
  return spans;
}

inline pixels::ShapeRect ChangedRect(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return {0, 0, std::max(a.width(), b.width()), std::max(a.height(), b.height())};
  int left = a.width(), top = a.height(), right = -1, bottom = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (reinterpret_cast<const QRgb*>(a.constScanLine(y))[x] !=
          reinterpret_cast<const QRgb*>(b.constScanLine(y))[x]) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

inline bool DrawnChanged(const uint32_t* before, const uint32_t* after, int count) {
  for (int i = 0; i < count; ++i)
    if ((before[i] >> 24 == 0) != (after[i] >> 24 == 0)) return true;
  return false;
}

// Valid premultiplied pixels: opaque, clear and translucent ones, in runs as pictures have them.
inline QImage RandomPixels(int width, int height, std::mt19937& random) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width;) {
      const int run = 1 + static_cast<int>(random() % 20);
      const unsigned kind = random() % 4;
      for (int i = 0; i < run && x < width; ++i, ++x) {
        const unsigned alpha = kind == 0 ? 0 : kind == 3 ? random() % 256 : 255;
        row[x] = qRgba(random() % (alpha + 1), random() % (alpha + 1), random() % (alpha + 1), alpha);
      }
    }
  }
  return image;
}

// A mask in runs of black, white, greys and other colours.
inline QImage RandomMask(int width, int height, std::mt19937& random) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width;) {
      const int run = 1 + static_cast<int>(random() % 24);
      const unsigned kind = random() % 4;
      for (int i = 0; i < run && x < width; ++i, ++x) {
        const unsigned grey = random() % 256;
        row[x] = kind == 0   ? qRgb(0, 0, 0)
                 : kind == 1 ? qRgb(255, 255, 255)
                 : kind == 2 ? qRgb(grey, grey, grey)
                             : qRgb(random() % 256, random() % 256, random() % 256);
      }
    }
  }
  return image;
}

}  // namespace testing_support::plain
