#pragma once

#include "platform/pixels/Enlargement.h"
#include "platform/pixels/ShapeCache.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixels {

// A mask's rows cut into runs that show their pixels wholly (black), hide them wholly (white) or
// neither. A masked picture is mostly wholly shown or hidden, so laying it by runs reads only the few
// mask pixels in between. The magnifier draws through the same mask every time: its runs are read once.
class MaskRuns {
 public:
  enum Kind : uint8_t { kHidden, kShown, kMixed };
  struct Run {
    int from = 0;
    int to = 0;
    Kind kind = kMixed;
    uint32_t shades = 0;  // a mixed run's: where its mask pixels begin in the kept shades
  };

  // Reads the mask's runs unless they are those of the mask read last. Qt gives pixels a new cache key
  // whenever anyone may have written to them, so a mask with the same key holds the same pixels.
  void Use(const QImage& mask);
  // The runs of one row of the mask in use.
  const Run* RowBegin(int y) const { return runs_.data() + rowStarts_[static_cast<size_t>(y)]; }
  const Run* RowEnd(int y) const { return runs_.data() + rowStarts_[static_cast<size_t>(y) + 1]; }
  // The mask pixels of a mixed run, from its first on. They are kept apart, one after the other, so that
  // laying through the mask reads a few kilobytes instead of a row of the mask at each edge.
  const QRgb* Shades(const Run& run) const { return shades_.data() + run.shades; }

 private:
  qint64 key_ = 0;
  std::vector<Run> runs_;          // row after row
  std::vector<size_t> rowStarts_;  // where each row's runs begin, and one past the last row's
  std::vector<QRgb> shades_;
};

// The image at its own size with its top-left pixel at (left, top) of the picture, laid over what is
// there through the mask (32-bit pixels; a null mask, or a pixel beyond the mask's size, shows whole).
// The image is premultiplied ARGB32, as is the picture.
void LayMaskedImage(QImage& picture, const QImage& image, const QImage& mask, MaskRuns& runs, int left,
                    int top);

// The picture made anew, each row whole while it is in the cache, so that its memory is written once
// instead of cleared, laid over and laid over again: clear pixels, the tiles `under` laid over them in
// order, the image (of the picture's size) through the mask, then the tiles `over` in order.
void MakeLayers(QImage& picture, const std::vector<const ShapeCache::Tile*>& under, const Enlargement& image,
                const QImage& mask, MaskRuns& runs, const std::vector<const ShapeCache::Tile*>& over);

}  // namespace pixels
