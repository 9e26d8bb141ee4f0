/*
 * Turns rendered pixels into tiles and keeps them in a small least-recently-used list keyed by
 * number vectors. MakeTile stores only the non-clear pixels of each row, while find and insert
 * share a use clock that decides which entry goes first.
 */
#include "platform/kit/ShapeCache.h"

#include <algorithm>
#include <utility>

namespace kit {

ShapeCache::Tile ShapeCache::MakeTile(QPoint at, const QImage& rendered) {
  Tile tile{QRect(at, rendered.size()), {}, {}};
  for (int y = 0; y < rendered.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rendered.constScanLine(y));
    const auto* const end = row + rendered.width();
    // Each run is a longest stretch of non-zero pixels, and its pixels are appended in order, so
    // one tile's runs read one after another through pixels. A row 0,a,b,0,c gives runs [1,3) and
    // [4,5).
    for (const QRgb* p = row; p != end;) {
      p = std::find_if(p, end, [](QRgb v) { return v != 0; });
      if (p == end) break;
      const QRgb* const runEnd = std::find(p, end, QRgb{0});
      tile.runs.push_back({y, static_cast<int>(p - row), static_cast<int>(runEnd - row)});
      tile.pixels.insert(tile.pixels.end(), p, runEnd);
      p = runEnd;
    }
  }
  return tile;
}

// The search is linear, which the small count allows, and each hit stamps the entry with the next
// clock value.
const ShapeCache::Tile* ShapeCache::find(const std::vector<double>& key) {
  for (Entry& entry : entries_) {
    if (entry.key == key) {
      entry.lastUse = ++clock_;
      return &entry.tile;
    }
  }
  return nullptr;
}

void ShapeCache::insert(std::vector<double> key, Tile tile) {
  const size_t bytes = tile.bytes();
  // Evicting could never make room for such a tile, so it is dropped at once.
  if (bytes > budget_) return;
  // This removes the entry with the smallest stamp until the new tile fits the budget and the
  // count is below kMaxTiles.
  while (!entries_.empty() && (bytes_ + bytes > budget_ || entries_.size() >= kMaxTiles)) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    bytes_ -= oldest->tile.bytes();
    entries_.erase(oldest);
  }
  bytes_ += bytes;
  entries_.push_back({std::move(key), std::move(tile), ++clock_});
}

}  // namespace kit
