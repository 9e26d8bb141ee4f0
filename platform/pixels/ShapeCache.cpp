/*
 * Keeps rendered shapes as tiles that hold only their non-zero pixels, as runs per row, in a cache
 * keyed by vectors of doubles and held under a byte budget and a tile count. MakeTile scans a
 * rendered image once; find marks a hit as just used, and insert evicts the least recently used
 * entries to make room. LayTile blends a tile's runs over a picture with LayOver, while PlaceTile
 * copies them over what is there.
 */
#include "platform/pixels/ShapeCache.h"

#include "platform/pixels/PixelRoutines.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

namespace pixels {

ShapeCache::Tile ShapeCache::MakeTile(QPoint at, const QImage& rendered) {
  // The counter is atomic, so tiles made on different threads still get distinct ids; the first id
  // is 1.
  static std::atomic<uint64_t> lastId{0};
  Tile tile{++lastId, QRect(at, rendered.size()), {}, {}};
  for (int y = 0; y < rendered.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rendered.constScanLine(y));
    const auto* const end = row + rendered.width();
    for (const QRgb* p = row; p != end;) {
      p = std::find_if(p, end, [](QRgb v) { return v != 0; });
      if (p == end) break;
      // A run ends at the next pixel that is exactly 0. Its pixels are appended in order, so all
      // runs' pixels lie back to back, and EachRun walks them in the same order.
      const QRgb* const runEnd = std::find(p, end, QRgb{0});
      tile.runs.push_back({y, static_cast<int>(p - row), static_cast<int>(runEnd - row)});
      tile.pixels.insert(tile.pixels.end(), p, runEnd);
      p = runEnd;
    }
  }
  return tile;
}

std::shared_ptr<const ShapeCache::Tile> ShapeCache::find(const std::vector<double>& key) {
  for (Entry& entry : entries_) {
    if (entry.key == key) {
      entry.lastUse = ++clock_;
      return entry.tile;
    }
  }
  return nullptr;
}

std::shared_ptr<const ShapeCache::Tile> ShapeCache::insert(std::vector<double> key, Tile tile) {
  auto kept = std::make_shared<const Tile>(std::move(tile));
  const size_t bytes = kept->bytes();
  // A tile larger than the whole budget is handed back without being kept, so it never empties the
  // cache.
  if (bytes > budget_) return kept;
  // Evicts the entry with the lowest lastUse, one at a time, until the new tile fits the budget
  // and the count is below kMaxTiles.
  while (!entries_.empty() && (bytes_ + bytes > budget_ || entries_.size() >= kMaxTiles)) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    bytes_ -= oldest->tile->bytes();
    entries_.erase(oldest);
  }
  bytes_ += bytes;
  entries_.push_back({std::move(key), kept, ++clock_});
  return kept;
}

namespace {

// Each run of the tile over the picture at its place: laid over the pixels there, or written over them.
template <bool kPlace>
void EachRun(QImage& picture, const ShapeCache::Tile& tile) {
  if (tile.runs.empty() || picture.isNull()) return;
  uchar* const bits = picture.bits();
  const qsizetype stride = picture.bytesPerLine();
  const bool inside = picture.rect().contains(tile.box);
  const QRgb* from = tile.pixels.data();
  for (const ShapeCache::Run& run : tile.runs) {
    // The next run's pixels are found before any clipping, so a run that is cut short or skipped
    // still leaves `from` in step.
    const QRgb* const next = from + (run.to - run.from);
    const int y = tile.box.top() + run.row;
    int left = tile.box.left() + run.from, right = tile.box.left() + run.to;
    if (!inside) {
      if (y < 0 || y >= picture.height()) {
        from = next;
        continue;
      }
      // A run starting at x = -3 skips its first 3 pixels and is drawn from x = 0.
      from += std::max(0, -left);
      left = std::max(0, left);
      right = std::min(right, picture.width());
    }
    auto* const to = reinterpret_cast<QRgb*>(bits + y * stride);
    if (kPlace) {
      if (right > left) std::memcpy(to + left, from, sizeof(QRgb) * static_cast<size_t>(right - left));
    } else {
      for (int x = left; x < right; ++x) LayOver(to[x], from[x - left]);
    }
    from = next;
  }
}

}  // namespace

void LayTile(QImage& picture, const ShapeCache::Tile& tile) { EachRun<false>(picture, tile); }

void PlaceTile(QImage& picture, const ShapeCache::Tile& tile) { EachRun<true>(picture, tile); }

}  // namespace pixels
