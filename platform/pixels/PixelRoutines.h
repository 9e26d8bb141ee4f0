#pragma once

#include <QImage>

#include <cstdint>

// The pixel routines: the loops that touch every pixel of a picture, kept in one place, each
// with a plain per-pixel loop in the tests that it must match bit for bit. Pixels are premultiplied
// ARGB32 throughout.
namespace pixels {

// Each component of a premultiplied pixel times a / 255, rounded the way Qt's raster engine rounds it.
inline QRgb ByteMul(QRgb x, uint32_t a) {
  uint32_t t = (x & 0xff00ffu) * a;
  t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  uint32_t u = ((x >> 8) & 0xff00ffu) * a;
  u = (u + ((u >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
  return u | t;
}

// A pixel laid over another with the source-over rule, bit for bit as Qt's painter lays an image:
// pixels laid here and pixels the painter draws can be mixed freely on one picture.
inline void LayOver(QRgb& under, QRgb over) {
  if (over >= 0xff000000u) {
    under = over;
  } else if (over != 0) {
    under = over + ByteMul(under, 255 - qAlpha(over));
  }
}

// How much of a pixel shows through one mask pixel: the mask's grey level says it, black all of the
// pixel, white none.
inline QRgb SeenThroughMask(QRgb pixel, QRgb maskPixel) {
  const int show = 255 - qGray(maskPixel);
  if (show == 255) return pixel;
  if (show == 0) return 0;
  return qRgba(qRed(pixel) * show / 255, qGreen(pixel) * show / 255, qBlue(pixel) * show / 255,
               qAlpha(pixel) * show / 255);
}

// Pixels [from, to) of a row laid over another row indexed alike.
void LayRow(QRgb* under, const QRgb* over, int from, int to);

// Every source pixel becomes a factor x factor block, with no filtering: the destination rectangle
// (x, y, width, height) of the target has the source pixel (sourceX, sourceY) in its top-left block.
// Target pixels off the target, or whose source pixel lies off the source, are left as they are. When
// every target pixel is written and the target shares its pixels, it gets new ones instead of a copy.
void EnlargeInBlocks(const QImage& source, int sourceX, int sourceY, QImage& target, int x, int y, int width,
                     int height, int factor);

// Pixels [to, end) of a row enlarged factor times: `from` is the source pixel whose block holds `to`, and
// phase how many of that block's pixels lie before `to`.
void EnlargeRow(const QRgb* from, int phase, QRgb* to, QRgb* end, int factor);

}  // namespace pixels
