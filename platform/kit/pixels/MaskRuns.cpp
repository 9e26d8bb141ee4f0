#include "platform/kit/pixels/MaskRuns.h"

#include "platform/kit/pixels/PixelRoutines.h"

#include <algorithm>

namespace kit::pixels {

void MaskRuns::Use(const QImage& mask) {
  if (mask.cacheKey() == key_) return;
  key_ = mask.cacheKey();
  runs_.clear();
  rowStarts_.clear();
  for (int y = 0; y < mask.height(); ++y) {
    rowStarts_.push_back(runs_.size());
    const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < mask.width(); ++x) {
      const Kind kind = row[x] == 0xff000000u ? kShown : row[x] == 0xffffffffu ? kHidden : kMixed;
      if (runs_.size() > rowStarts_.back() && runs_.back().kind == kind) {
        runs_.back().to = x + 1;
      } else {
        runs_.push_back({x, x + 1, kind});
      }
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
