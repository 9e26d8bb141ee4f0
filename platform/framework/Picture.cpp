#include "platform/framework/Picture.h"

#include "platform/framework/Application.h"
#include "platform/framework/FolderItem.h"
#include "platform/pixels/MaskRuns.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace framework {

Picture::Picture(int width, int height, int depth, desktop::DeviceScale scale)
    : image_(std::make_shared<PicturePixels>(framework::Graphics::FilledPixels(
          scale.toDevice(width), scale.toDevice(height), RGB(255, 255, 255)))),
      width_(width),
      height_(height),
      depth_(depth),
      scale_(scale) {}

Picture::Picture(const QImage& pixels) : Picture(pixels, pixels.width(), pixels.height(), {}) {}

Picture::Picture(const QImage& pixels, int width, int height, desktop::DeviceScale scale)
    : image_(std::make_shared<PicturePixels>(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied))),
      width_(width),
      height_(height),
      depth_(32),
      scale_(scale) {
  // The scale is the picture's own; Qt's painters must not apply it again.
  image_->Write().setDevicePixelRatio(1);
}

const QImage& Picture::Pixels() const { return image_->Read(); }

QImage& Picture::MutablePixels() { return image_->Write(); }

const pixels::Enlargement* Picture::HeldEnlargement() const { return image_->Held(); }

Ref<framework::Graphics> Picture::Graphics() {
  if (!graphics_) graphics_ = New<framework::Graphics>(image_, scale_);
  return graphics_;
}

Ref<Picture> Picture::Mask(bool create) {
  if (!mask_ && create && Width() > 0 && Height() > 0) {
    const QSize size = image_->Held() ? image_->Held()->size() : image_->Read().size();
    mask_ = New<Picture>(framework::Graphics::FilledPixels(size.width(), size.height(), RGB(0, 0, 0)),
                         Width(), Height(), scale_);
  }
  return mask_;
}

QImage Picture::Composited() const { return ComposedWith(mask_); }

QImage Picture::ComposedWith(const Ref<Picture>& maskPicture) const {
  return Composed(Pixels(), maskPicture ? maskPicture->Pixels() : QImage());
}

// The mask is applied the one way the kit's context applies it as it lays a picture: laid through the
// mask over clear pixels, each pixel comes out as it shows through the mask.
QImage Picture::Composed(const QImage& pixels, const QImage& mask) {
  QImage converted = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (mask.isNull() || mask.depth() != 32 || converted.isNull()) return converted;
  QImage out(converted.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(0);
  pixels::MaskRuns runs;
  pixels::LayMaskedImage(out, converted, mask, runs, 0, 0);
  out.setDevicePixelRatio(converted.devicePixelRatio());
  return out;
}

Ref<Picture> NewPicture(int width, int height, int depth) {
  if (width <= 0 || height <= 0) return nullptr;
  return New<Picture>(width, height, depth, DesktopScale());
}

// A FolderItem operation, kept with the pictures so that files need no image codecs.
Ref<Picture> FolderItem::OpenAsPicture() const {
  QImage pixels;
  if (!pixels.load(QString::fromStdString(path_.string()))) return nullptr;
  const int wanted = static_cast<int>(std::ceil(DesktopScale().factor - 1e-9));
  for (int dense = std::min(wanted, 9); dense >= 2; --dense) {
    std::filesystem::path sharper = path_;
    sharper.replace_filename(path_.stem().string() + "@" + std::to_string(dense) + "x" +
                             path_.extension().string());
    QImage densePixels;
    if (densePixels.load(QString::fromStdString(sharper.string())))
      return New<Picture>(densePixels, pixels.width(), pixels.height(), desktop::DeviceScale{double(dense)});
  }
  return New<Picture>(pixels);
}

}  // namespace framework
