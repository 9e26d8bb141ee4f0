#include "platform/framework/Picture.h"

#include "platform/framework/Application.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/JPEGCodec.h"
#include "platform/pixels/MaskRuns.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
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

namespace {

// A picture file's pixels, null when it is missing or not a picture. JPEG files go to the JPEG codec, by
// what they hold rather than by their names, as Qt would find them: Qt's own JPEG reader would bring its
// image plug-ins and libjpeg with it for the rest of the run. Anything else, and a JPEG file the codec
// cannot read, is Qt's.
QImage ReadPixels(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (JPEGCodec::IsJPEG(bytes))
    if (QImage pixels = JPEGCodec::Decode(bytes); !pixels.isNull()) return pixels;
  QImage pixels;
  pixels.load(QString::fromStdString(path.string()));
  return pixels;
}

}  // namespace

// A FolderItem operation, kept with the pictures so that files need no image codecs.
Ref<Picture> FolderItem::OpenAsPicture() const {
  const QImage pixels = ReadPixels(path_);
  if (pixels.isNull()) return nullptr;
  const int wanted = static_cast<int>(std::ceil(DesktopScale().factor - 1e-9));
  for (int dense = std::min(wanted, 9); dense >= 2; --dense) {
    std::filesystem::path sharper = path_;
    sharper.replace_filename(path_.stem().string() + "@" + std::to_string(dense) + "x" +
                             path_.extension().string());
    if (const QImage densePixels = ReadPixels(sharper); !densePixels.isNull())
      return New<Picture>(densePixels, pixels.width(), pixels.height(), desktop::DeviceScale{double(dense)});
  }
  return New<Picture>(pixels);
}

}  // namespace framework
