#include "platform/framework/Picture.h"

#include "platform/framework/FolderItem.h"
#include "platform/kit/pixels/PixelRoutines.h"

#include <algorithm>

namespace framework {

Picture::Picture(int width, int height, int depth)
    : image_(std::make_shared<QImage>(framework::Graphics::FilledPixels(width, height, RGB(255, 255, 255)))),
      depth_(depth) {}

Picture::Picture(const QImage& pixels)
    : image_(std::make_shared<QImage>(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied))),
      depth_(32) {}

Ref<framework::Graphics> Picture::Graphics() {
  if (!graphics_) graphics_ = New<framework::Graphics>(image_);
  return graphics_;
}

Ref<Picture> Picture::Mask(bool create) {
  if (!mask_ && create && Width() > 0 && Height() > 0) {
    mask_ = New<Picture>(framework::Graphics::FilledPixels(Width(), Height(), RGB(0, 0, 0)));
  }
  return mask_;
}

QImage Picture::Composited() const { return ComposedWith(mask_); }

QImage Picture::ComposedWith(const Ref<Picture>& maskPicture) const {
  return Composed(*image_, maskPicture ? maskPicture->Pixels() : QImage());
}

QImage Picture::Composed(const QImage& pixels, const QImage& mask) {
  QImage out = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (mask.isNull() || mask.depth() != 32) return out;
  const int rows = std::min(out.height(), mask.height());
  const int columns = std::min(out.width(), mask.width());
  for (int y = 0; y < rows; ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    const auto* maskRow = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < columns; ++x) row[x] = kit::pixels::SeenThroughMask(row[x], maskRow[x]);
  }
  return out;
}

Ref<Picture> NewPicture(int width, int height, int depth) {
  if (width <= 0 || height <= 0) return nullptr;
  return New<Picture>(width, height, depth);
}

// A FolderItem operation, kept with the pictures so that files need no image codecs.
Ref<Picture> FolderItem::OpenAsPicture() const {
  QImage pixels;
  if (!pixels.load(QString::fromStdString(path_.string()))) return nullptr;
  return New<Picture>(pixels);
}

}  // namespace framework
