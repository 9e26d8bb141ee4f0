#pragma once

#include "platform/desktop/DeviceScale.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/PicturePixels.h"
#include "platform/framework/Ref.h"

#include <QImage>

#include <memory>

namespace framework {

// The framework's picture: RGB pixels with an optional mask, a picture of the same size in which black
// shows the pixel and white hides it (greys in between are partly transparent).
//
// Its size is in the program's logical pixels; its pixels may be denser, by its scale: a picture made for
// a screen at scale 2 holds two pixels for each of its points in each direction, so that drawing it on
// that screen shows every device pixel. Whoever draws it draws it at its logical size.
class Picture : public std::enable_shared_from_this<Picture> {
 public:
  Picture(int width, int height, int depth, desktop::DeviceScale scale = {});
  // Wraps existing pixels (an alpha channel, if any, is kept for the caller that asks for it): a picture
  // as many logical pixels wide as it has pixels.
  explicit Picture(const QImage& pixels);
  // Pixels at a scale, for a picture of that logical size.
  Picture(const QImage& pixels, int width, int height, desktop::DeviceScale scale);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Depth() const { return depth_; }
  const desktop::DeviceScale& Scale() const { return scale_; }
  Ref<framework::Graphics> Graphics();
  // The mask; with create True one is made (all black: everything shows) when the picture has none.
  Ref<Picture> Mask(bool create = true);
  bool HasMask() const { return mask_ != nullptr; }

  // The pixels, at the picture's scale.
  const QImage& Pixels() const;
  QImage& MutablePixels();
  // The pixels as an enlargement of other pixels, when they are still held as one (a magnified capture
  // not read yet); nil otherwise. Pixels() makes them.
  const pixels::Enlargement* HeldEnlargement() const;
  // The pixels with the mask applied as alpha (premultiplied ARGB32): what drawing the picture shows.
  QImage Composited() const;
  // The pixels seen through another picture used as the mask, by the same rule; nil shows every pixel,
  // and so does a pixel beyond the mask's size.
  QImage ComposedWith(const Ref<Picture>& mask) const;
  // The same for bare pixels: premultiplied ARGB32 pixels seen through a mask of 32-bit pixels (a null
  // mask shows every pixel).
  static QImage Composed(const QImage& pixels, const QImage& mask);

 private:
  std::shared_ptr<PicturePixels> image_;
  int width_;
  int height_;
  int depth_;
  desktop::DeviceScale scale_;
  Ref<Picture> mask_;
  Ref<framework::Graphics> graphics_;
};

// A new picture of that size and depth at the main screen's scale (1 without a desktop), or nil when it
// cannot be made (a size of 0 or less).
Ref<Picture> NewPicture(int width, int height, int depth);

}  // namespace framework
