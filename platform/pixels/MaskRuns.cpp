#include "platform/pixels/MaskRuns.h"

#include "platform/pixels/PixelRoutines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pixels {

namespace {

MaskRuns::Kind KindOf(QRgb shade) {
  return shade == 0xff000000u   ? MaskRuns::kShown
         : shade == 0xffffffffu ? MaskRuns::kHidden
                                : MaskRuns::kMixed;
}

// The end of the run of pixels equal to value from x on, eight at a time while they are: a mask is
// mostly long runs of black and white.
int SameUntil(const QRgb* row, int x, int width, QRgb value) {
  const uint64_t pair = uint64_t{value} << 32 | value;
  for (; width - x >= 8; x += 8) {
    uint64_t words[4];
    std::memcpy(words, row + x, sizeof words);
    if ((words[0] ^ pair) | (words[1] ^ pair) | (words[2] ^ pair) | (words[3] ^ pair)) break;
  }
  while (x < width && row[x] == value) ++x;
  return x;
}

}  // namespace

void MaskRuns::Use(const QImage& mask) {
  if (mask.cacheKey() == key_) return;
  key_ = mask.cacheKey();
  runs_.clear();
  rowStarts_.clear();
  const int width = mask.width();
  for (int y = 0; y < mask.height(); ++y) {
    rowStarts_.push_back(runs_.size());
    const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    // Each run is as long as its kind lasts, so the next one is always of another kind.
    for (int x = 0; x < width;) {
      const Kind kind = KindOf(row[x]);
      int end = x + 1;
      if (kind == kMixed)
        while (end < width && KindOf(row[end]) == kMixed) ++end;
      else
        end = SameUntil(row, end, width, row[x]);
      runs_.push_back({x, end, kind});
      x = end;
    }
  }
  rowStarts_.push_back(runs_.size());
}

namespace {

// Row y of the picture, pixels [areaLeft, right), from the image whose top-left pixel is at (left, top)
// and which covers them, through the mask in use.
void LayMaskedRow(QRgb* to, const QImage& image, const QImage& mask, const MaskRuns& runs, int left, int top,
                  int y, int areaLeft, int right) {
  // Indexed by the picture's x, like the row they are laid on.
  const int sy = y - top;
  const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(sy)) - left;
  // Pixels beyond the mask's size show whole.
  int maskedTo = areaLeft;
  if (sy < mask.height()) {
    maskedTo = std::clamp(left + mask.width(), areaLeft, right);
    const auto* shade = reinterpret_cast<const QRgb*>(mask.constScanLine(sy)) - left;
    for (const MaskRuns::Run* run = runs.RowBegin(sy); run != runs.RowEnd(sy); ++run) {
      const int a = std::max(left + run->from, areaLeft), b = std::min(left + run->to, maskedTo);
      if (a >= b || run->kind == MaskRuns::kHidden) continue;
      if (run->kind == MaskRuns::kShown) {
        LayRow(to, from, a, b);
      } else {
        for (int x = a; x < b; ++x) LayOver(to[x], SeenThroughMask(from[x], shade[x]));
      }
    }
  }
  LayRow(to, from, maskedTo, right);
}

}  // namespace

void LayMaskedImage(QImage& picture, const QImage& image, const QImage& mask, MaskRuns& runs, int left,
                    int top) {
  const QRect area = QRect(left, top, image.width(), image.height()) & picture.rect();
  if (area.isEmpty()) return;
  if (!mask.isNull()) runs.Use(mask);
  uchar* const bits = picture.bits();
  const qsizetype stride = picture.bytesPerLine();
  for (int y = area.top(); y <= area.bottom(); ++y)
    LayMaskedRow(reinterpret_cast<QRgb*>(bits + y * stride), image, mask, runs, left, top, y, area.left(),
                 area.right() + 1);
}

void MakeTilesUnderMaskedImage(QImage& picture, const std::vector<const ShapeCache::Tile*>& tiles,
                               const QImage& image, const QImage& mask, MaskRuns& runs) {
  if (picture.isNull()) return;
  if (!mask.isNull()) runs.Use(mask);
  const int width = picture.width();
  uchar* const bits = picture.bits();
  const qsizetype stride = picture.bytesPerLine();
  // Where each tile stands: its next run, and that run's first pixel.
  struct Cursor {
    const ShapeCache::Run* run;
    const ShapeCache::Run* end;
    const QRgb* from;
  };
  std::vector<Cursor> cursors;
  cursors.reserve(tiles.size());
  for (const ShapeCache::Tile* tile : tiles)
    cursors.push_back({tile->runs.data(), tile->runs.data() + tile->runs.size(), tile->pixels.data()});
  for (int y = 0; y < picture.height(); ++y) {
    auto* const to = reinterpret_cast<QRgb*>(bits + y * stride);
    std::memset(to, 0, sizeof(QRgb) * static_cast<size_t>(width));
    for (size_t i = 0; i < tiles.size(); ++i) {
      Cursor& c = cursors[i];
      const QRect& box = tiles[i]->box;
      for (; c.run != c.end && box.top() + c.run->row <= y; ++c.run) {
        const QRgb* const next = c.from + (c.run->to - c.run->from);
        if (box.top() + c.run->row == y) {
          const int begin = box.left() + c.run->from, end = box.left() + c.run->to;
          const int a = std::max(begin, 0), b = std::min(end, width);
          for (int x = a; x < b; ++x) LayOver(to[x], c.from[x - begin]);
        }
        c.from = next;
      }
    }
    LayMaskedRow(to, image, mask, runs, 0, 0, y, 0, width);
  }
}

}  // namespace pixels
