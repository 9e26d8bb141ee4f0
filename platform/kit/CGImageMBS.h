#pragma once

#include "platform/pixels/Enlargement.h"

#include <QImage>

namespace kit {

// An image ready to be drawn into a context: premultiplied ARGB32 pixels and the mask they are seen
// through, if it was made with one (black shows a pixel, white hides it, greys show it partly; a pixel
// beyond the mask's size shows whole). Both are held as they were when the image was made: images share
// their pixels copy-on-write, so later drawing into the picture or its mask does not reach the image.
//
// Pixels that are an enlargement of other pixels (a magnified capture) are held as such: a context that
// lays the image at its own size enlarges it as it lays it, and the image is only made whole when asked.
class CGImageMBS {
 public:
  explicit CGImageMBS(QImage pixels, QImage mask = QImage());
  explicit CGImageMBS(pixels::Enlargement pixels, QImage mask = QImage());

  int Width() const { return enlarged_.width(); }
  int Height() const { return enlarged_.height(); }
  // The pixels with the mask applied as alpha, so that drawing them over the window leaves the window
  // unchanged where alpha is 0. Worked out at the first call: a context that draws the image at its own
  // size applies the mask as it draws and never needs them.
  const QImage& Pixels() const;
  // The pixels before the mask, and the mask (null for none).
  const QImage& Unmasked() const;
  const QImage& Mask() const { return mask_; }
  // The pixels before the mask, as they are held: an enlargement (of 1 for plain pixels).
  const pixels::Enlargement& Enlarged() const { return enlarged_; }

 private:
  pixels::Enlargement enlarged_;
  QImage mask_;
  mutable QImage pixels_;
  mutable QImage masked_;
};

}  // namespace kit
