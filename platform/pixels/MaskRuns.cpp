#include "platform/pixels/MaskRuns.h"

#include "platform/pixels/Enlargement.h"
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
  shades_.clear();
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
      runs_.push_back({x, end, kind, static_cast<uint32_t>(shades_.size())});
      if (kind == kMixed) shades_.insert(shades_.end(), row + x, row + end);
      x = end;
    }
  }
  rowStarts_.push_back(runs_.size());
}

namespace {

// Row y of the picture, pixels [areaLeft, right), from the image row `from` (indexed by the picture's x)
// whose first pixel is at x = left, row sy of the image, through the mask in use.
void LayMaskedRow(QRgb* to, const QRgb* from, const QImage& mask, const MaskRuns& runs, int left, int sy,
                  int areaLeft, int right) {
  // Pixels beyond the mask's size show whole.
  int maskedTo = areaLeft;
  if (sy < mask.height()) {
    maskedTo = std::clamp(left + mask.width(), areaLeft, right);
    for (const MaskRuns::Run* run = runs.RowBegin(sy); run != runs.RowEnd(sy); ++run) {
      const int a = std::max(left + run->from, areaLeft), b = std::min(left + run->to, maskedTo);
      if (a >= b || run->kind == MaskRuns::kHidden) continue;
      if (run->kind == MaskRuns::kShown) {
        LayRow(to, from, a, b);
      } else {
        const QRgb* shade = runs.Shades(*run) - (left + run->from);  // indexed by the picture's x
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
    LayMaskedRow(reinterpret_cast<QRgb*>(bits + y * stride),
                 reinterpret_cast<const QRgb*>(image.constScanLine(y - top)) - left, mask, runs, left,
                 y - top, area.left(), area.right() + 1);
}

namespace {

// Row y of an image of the picture's width as laid through the mask over clear pixels: every pixel of
// the row is written, a hidden one as clear, so that the row needs no clearing first. An enlarged image
// is enlarged straight into the row where the mask shows it.
void ComposeMaskedRow(QRgb* to, const Enlargement& image, const QImage& mask, const MaskRuns& runs, int y,
                      int width) {
  const QRgb* const in = image.SourceRow(y);
  const int factor = image.factor();
  const auto copy = [&](int a, int b) {
    if (factor == 1)
      std::memcpy(to + a, in + a, sizeof(QRgb) * static_cast<size_t>(b - a));
    else
      EnlargeRow(in + a / factor, a % factor, to + a, to + b, factor);
  };
  int maskedTo = 0;
  if (y < mask.height()) {
    maskedTo = std::min(mask.width(), width);
    for (const MaskRuns::Run* run = runs.RowBegin(y); run != runs.RowEnd(y); ++run) {
      const int a = run->from, b = std::min(run->to, maskedTo);
      if (a >= b) continue;
      if (run->kind == MaskRuns::kHidden)
        std::memset(to + a, 0, static_cast<size_t>(b - a) * sizeof(QRgb));
      else if (run->kind == MaskRuns::kShown)
        copy(a, b);
      else
        // Stepping through the source instead of dividing each position by the factor.
        for (int x = a, phase = a % factor, column = a / factor, i = 0; x < b; ++x, ++i) {
          to[x] = SeenThroughMask(in[column], runs.Shades(*run)[i]);
          if (++phase == factor) phase = 0, ++column;
        }
    }
  }
  if (maskedTo < width) copy(maskedTo, width);
}

}  // namespace

// A row that one tile under the image touches is the image composed over clear pixels, and then, where
// the tile lies, the image laid over the tile's pixels instead; where tiles under it overlap, the row is
// cleared, the tiles laid in order and the image over them. The tiles over the image are laid on the
// row last, while it is still in the cache.
void MakeLayers(QImage& picture, const std::vector<const ShapeCache::Tile*>& under, const Enlargement& image,
                const QImage& mask, MaskRuns& runs, const std::vector<const ShapeCache::Tile*>& over) {
  if (picture.isNull() || image.size() != picture.size()) return;
  if (!mask.isNull()) runs.Use(mask);
  const int width = picture.width();
  uchar* const bits = picture.bits();
  const qsizetype stride = picture.bytesPerLine();
  // Where each tile stands: its next run, and that run's first pixel.
  struct Cursor {
    const ShapeCache::Tile* tile;
    const ShapeCache::Run* run;
    const ShapeCache::Run* end;
    const QRgb* from;
  };
  const auto cursorsOf = [](const std::vector<const ShapeCache::Tile*>& tiles) {
    std::vector<Cursor> cursors;
    cursors.reserve(tiles.size());
    for (const ShapeCache::Tile* tile : tiles)
      cursors.push_back(
          {tile, tile->runs.data(), tile->runs.data() + tile->runs.size(), tile->pixels.data()});
    return cursors;
  };
  std::vector<Cursor> below = cursorsOf(under), above = cursorsOf(over);
  // A tile's runs of row y, cut to the picture: fn(x, first pixel, count).
  const auto runsOfRow = [&](Cursor& c, int y, auto&& fn) {
    const QRect& box = c.tile->box;
    for (; c.run != c.end && box.top() + c.run->row <= y; ++c.run) {
      const QRgb* const next = c.from + (c.run->to - c.run->from);
      if (box.top() + c.run->row == y) {
        const int begin = box.left() + c.run->from, end = box.left() + c.run->to;
        const int a = std::max(begin, 0), b = std::min(end, width);
        if (a < b) fn(a, c.from + (a - begin), b - a);
      }
      c.from = next;
    }
  };
  // Runs of rows above the picture are passed on the first row.
  const auto onRow = [](const Cursor& c, int y) {
    return c.run != c.end && c.tile->box.top() + c.run->row <= y;
  };
  Enlargement::Scratch scratch;
  for (int y = 0; y < picture.height(); ++y) {
    auto* const to = reinterpret_cast<QRgb*>(bits + y * stride);
    size_t touching = 0, only = 0;
    for (size_t i = 0; i < below.size(); ++i)
      if (onRow(below[i], y)) ++touching, only = i;
    if (touching > 1) {
      for (int x = 0; x < width; ++x) to[x] = 0;
      for (Cursor& c : below)
        runsOfRow(c, y, [&](int x, const QRgb* tile, int count) {
          for (int k = 0; k < count; ++k) LayOver(to[x + k], tile[k]);
        });
      LayMaskedRow(to, image.Row(y, scratch), mask, runs, 0, y, 0, width);
    } else {
      ComposeMaskedRow(to, image, mask, runs, y, width);
      // The row holds the image as laid over clear pixels: laid over the tile's instead, an opaque pixel
      // stays as it is and any other is laid over the tile's pixel.
      if (touching == 1)
        runsOfRow(below[only], y, [&](int x, const QRgb* tile, int count) {
          for (int k = 0; k < count; ++k) {
            const QRgb laid = to[x + k];
            if (laid >= 0xff000000u) continue;
            QRgb pixel = tile[k];
            LayOver(pixel, laid);
            to[x + k] = pixel;
          }
        });
    }
    for (Cursor& c : above)
      if (onRow(c, y))
        runsOfRow(c, y, [&](int x, const QRgb* tile, int count) {
          for (int k = 0; k < count; ++k) LayOver(to[x + k], tile[k]);
        });
  }
}

}  // namespace pixels
