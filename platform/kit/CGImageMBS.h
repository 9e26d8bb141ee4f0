#pragma once

#include <QImage>

namespace kit {

// An image ready to be drawn into a context: premultiplied ARGB32 pixels and the mask they are seen
// through, if it was made with one (black shows a pixel, white hides it, greys show it partly; a pixel
// beyond the mask's size shows whole). Both are held as they were when the image was made: images share
// their pixels copy-on-write, so later drawing into the picture or its mask does not reach the image.
class CGImageMBS {
 public:
  explicit CGImageMBS(QImage pixels, QImage mask = QImage());

  int Width() const { return pixels_.width(); }
  int Height() const { return pixels_.height(); }
  // The pixels with the mask applied as alpha, so that drawing them over the window leaves the window
  // unchanged where alpha is 0. Worked out at the first call: a context that draws the image at its own
  // size applies the mask as it draws and never needs them.
  const QImage& Pixels() const;
  // The pixels before the mask, and the mask (null for none).
  const QImage& Unmasked() const { return pixels_; }
  const QImage& Mask() const { return mask_; }

 private:
  QImage pixels_;
  QImage mask_;
  mutable QImage masked_;
};

}  // namespace kit
