#pragma once

// The kit's pixel routines written as the plainest per-pixel loops, for the tests to hold the fast
// routines to and for the benchmarks to show what the fast ones gain. Also random pictures shaped the
// way the program's are: runs of clear, opaque and translucent pixels, masks in runs of black and white.

#include "platform/kit/pixels/PixelRoutines.h"

#include <QImage>

#include <cstdint>
#include <random>

namespace testing_support::plain {

inline void LayRow(QRgb* under, const QRgb* over, int from, int to) {
  for (int x = from; x < to; ++x) kit::pixels::LayOver(under[x], over[x]);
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
      const QRgb over =
          shade && sx < mask.width() ? kit::pixels::SeenThroughMask(from[sx], shade[sx]) : from[sx];
      kit::pixels::LayOver(row[x], over);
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
