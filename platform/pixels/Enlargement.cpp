/*
 * Holds a source image with an offset, a factor and a size, and makes enlarged pixels only on
 * demand. Covers checks a source before construction, Row serves one row through a caller's
 * scratch, and Pixels enlarges the whole.
 */
#include "platform/pixels/Enlargement.h"

#include "platform/pixels/PixelRoutines.h"

#include <utility>

namespace pixels {

Enlargement::Enlargement(QImage pixels) : source_(std::move(pixels)), size_(source_.size()) {}

Enlargement::Enlargement(QImage source, QPoint from, int factor, QSize size)
    : source_(std::move(source)), from_(from), factor_(factor), size_(size) {}

bool Enlargement::Covers(const QImage& source, QPoint from, int factor, QSize size) {
  if (factor < 1 || source.format() != QImage::Format_ARGB32_Premultiplied || size.isEmpty()) return false;
  // In 64 bits: the last source pixel the enlargement reads must lie on the source.
  const auto inside = [factor](int64_t at, int64_t extent, int64_t sourceExtent) {
    // An extent needs ceil(extent / factor) source pixels. For example, factor 2 and width 5 read
    // 3 columns from at, so at + 3 must not pass the source width.
    return at >= 0 && at + (extent + factor - 1) / factor <= sourceExtent;
  };
  return inside(from.x(), size.width(), source.width()) && inside(from.y(), size.height(), source.height());
}

const QRgb* Enlargement::Row(int y, Scratch& scratch) const {
  const int sourceRow = from_.y() + y / factor_;
  // No copy is needed at factor 1 because the source row already is the enlarged row.
  if (factor_ == 1) return SourceRow(y);
  // The rows of one block share a source row, so the scratch row is rebuilt only when the source
  // row or the width changes.
  if (scratch.sourceRow != sourceRow || scratch.pixels.size() != static_cast<size_t>(width())) {
    scratch.pixels.resize(static_cast<size_t>(width()));
    EnlargeRow(SourceRow(y), 0, scratch.pixels.data(), scratch.pixels.data() + width(), factor_);
    scratch.sourceRow = sourceRow;
  }
  return scratch.pixels.data();
}

QImage Enlargement::Pixels() const {
  // A null source gives a null picture rather than an unfilled one.
  if (isNull()) return QImage();
  QImage pixels(size_, QImage::Format_ARGB32_Premultiplied);
  EnlargeInBlocks(source_, from_.x(), from_.y(), pixels, 0, 0, width(), height(), factor_);
  return pixels;
}

}  // namespace pixels
