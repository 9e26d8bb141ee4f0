#pragma once

#include "platform/framework/Graphics.h"
#include "platform/framework/Ref.h"

#include <QImage>

#include <memory>

namespace framework {

// The framework's picture: RGB pixels with an optional mask, a picture of the same size in which black
// shows the pixel and white hides it (greys in between are partly transparent).
class Picture : public std::enable_shared_from_this<Picture> {
 public:
  Picture(int width, int height, int depth);
  // Wraps existing pixels (an alpha channel, if any, is kept for the caller that asks for it).
  explicit Picture(const QImage& pixels);

  int Width() const { return image_->width(); }
  int Height() const { return image_->height(); }
  int Depth() const { return depth_; }
  Ref<framework::Graphics> Graphics();
  // The mask; with create True one is made (all black: everything shows) when the picture has none.
  Ref<Picture> Mask(bool create = true);
  bool HasMask() const { return mask_ != nullptr; }

  const QImage& Pixels() const { return *image_; }
  QImage& MutablePixels() { return *image_; }
  // The pixels with the mask applied as alpha (premultiplied ARGB32): what drawing the picture shows.
  QImage Composited() const;
  // The pixels seen through another picture used as the mask, by the same rule; nil shows every pixel,
  // and so does a pixel beyond the mask's size.
  QImage ComposedWith(const Ref<Picture>& mask) const;
  // The same for bare pixels: premultiplied ARGB32 pixels seen through a mask of 32-bit pixels (a null
  // mask shows every pixel).
  static QImage Composed(const QImage& pixels, const QImage& mask);

 private:
  std::shared_ptr<QImage> image_;
  int depth_;
  Ref<Picture> mask_;
  Ref<framework::Graphics> graphics_;
};

// A new picture of that size and depth, or nil when it cannot be made (a size of 0 or less).
Ref<Picture> NewPicture(int width, int height, int depth);

}  // namespace framework
