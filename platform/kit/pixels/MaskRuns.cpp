#include "platform/kit/pixels/MaskRuns.h"

#include "platform/kit/pixels/PixelRoutines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kit::pixels {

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

void LayMaskedImage(QImage& picture, const QImage& image, const QImage& mask, MaskRuns& runs, int left,
                    int top) {
  const QRect area = QRect(left, top, image.width(), image.height()) & picture.rect();
  if (area.isEmpty()) return;
  if (!mask.isNull()) runs.Use(mask);
  uchar* const bits = picture.bits();
  const qsizetype stride = picture.bytesPerLine();
  const int right = area.right() + 1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    // Indexed by the picture's x, like the row they are laid on.
    const int sy = y - top;
    const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(sy)) - left;
    auto* const to = reinterpret_cast<QRgb*>(bits + y * stride);
    // Pixels beyond the mask's size show whole.
    int maskedTo = area.left();
    if (sy < mask.height()) {
      maskedTo = std::clamp(left + mask.width(), area.left(), right);
      const auto* shade = reinterpret_cast<const QRgb*>(mask.constScanLine(sy)) - left;
      for (const MaskRuns::Run* run = runs.RowBegin(sy); run != runs.RowEnd(sy); ++run) {
        const int a = std::max(left + run->from, area.left()), b = std::min(left + run->to, maskedTo);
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
}

}  // namespace kit::pixels
