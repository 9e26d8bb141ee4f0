#pragma once

#include "platform/pixels/Enlargement.h"

#include <QImage>

#include <utility>

namespace framework {

// A picture's pixels, shared by the picture and its drawing surface. They may be held as an enlargement
// of other pixels (a magnified capture) that is made only when someone reads them or draws on them:
// drawn straight into an overlay, the capture is enlarged as it is laid, and never whole.
class PicturePixels {
 public:
  explicit PicturePixels(QImage pixels) : pixels_(std::move(pixels)) {}

  // The pixels, made first if they are held as an enlargement.
  const QImage& Read();
  QImage& Write() {
    Read();
    return pixels_;
  }
  // From now on the pixels are this enlargement (of their size), until they are read.
  void Hold(pixels::Enlargement enlargement) { held_ = std::move(enlargement); }
  // The enlargement held, or nil when the pixels are made.
  const pixels::Enlargement* Held() const { return held_.isNull() ? nullptr : &held_; }

 private:
  QImage pixels_;
  pixels::Enlargement held_;
};

}  // namespace framework
