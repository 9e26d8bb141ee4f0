#pragma once

#include <QImage>

#include <utility>

namespace kit {

// An image ready to be drawn into a context: premultiplied ARGB32, whose alpha already holds the mask it
// was made with, so drawing it over the window leaves the window unchanged where alpha is 0.
class CGImageMBS {
 public:
  explicit CGImageMBS(QImage pixels) : pixels_(std::move(pixels)) {}

  int Width() const { return pixels_.width(); }
  int Height() const { return pixels_.height(); }
  const QImage& Pixels() const { return pixels_; }

 private:
  QImage pixels_;
};

}  // namespace kit
