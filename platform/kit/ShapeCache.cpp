#include "platform/kit/ShapeCache.h"

#include <algorithm>

namespace kit {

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
  const auto bytes = static_cast<size_t>(tile.pixels.sizeInBytes());
  if (bytes > budget_) return;
  while (!entries_.empty() && (bytes_ + bytes > budget_ || entries_.size() >= kMaxTiles)) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    bytes_ -= static_cast<size_t>(oldest->tile.pixels.sizeInBytes());
    entries_.erase(oldest);
  }
  bytes_ += bytes;
  entries_.push_back({std::move(key), std::move(tile), ++clock_});
}

}  // namespace kit
