#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <vector>

namespace pixels {

// Pixels held as a whole-number enlargement of other pixels, each source pixel a factor x factor block,
// and made only when they are needed. A magnified capture is laid on the screen straight from the
// capture, and enlarged whole only when someone reads its pixels (to save it).
class Enlargement {
 public:
  // A row of the enlarged pixels made once for the rows that repeat it.
  struct Scratch {
    std::vector<QRgb> pixels;
    int sourceRow = -1;
  };

  Enlargement() = default;
  // The pixels as they are: an enlargement by 1.
  explicit Enlargement(QImage pixels);
  // The source's pixels from `from` on, factor times, as pixels of `size`. Only for a source that has a
  // pixel for every one of them (Covers).
  Enlargement(QImage source, QPoint from, int factor, QSize size);

  // Whether the source (premultiplied ARGB32) has a pixel for every pixel of such an enlargement.
  static bool Covers(const QImage& source, QPoint from, int factor, QSize size);

  bool isNull() const { return source_.isNull(); }
  int width() const { return size_.width(); }
  int height() const { return size_.height(); }
  QSize size() const { return size_; }
  int factor() const { return factor_; }
  const QImage& source() const { return source_; }

  // The source pixels whose blocks make row y, from the one of its first pixel on: pixel x of the row is
  // SourceRow(y)[x / factor()].
  const QRgb* SourceRow(int y) const {
    return reinterpret_cast<const QRgb*>(source_.constScanLine(from_.y() + y / factor_)) + from_.x();
  }
  // Row y of the enlarged pixels: the source's own row for a factor of 1, else made in scratch.
  const QRgb* Row(int y, Scratch& scratch) const;
  // All of them, pixel for pixel what EnlargeInBlocks makes of the source.
  QImage Pixels() const;

 private:
  QImage source_;
  QPoint from_;
  int factor_ = 1;
  QSize size_;
};

}  // namespace pixels
