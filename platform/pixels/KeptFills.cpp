/*
 * Keeps the last few fill results under a mutex, ordered from least to most recently used. Find
 * moves a hit to the back, Keep evicts from the front, and IsKept matches by cache key.
 */
#include "platform/pixels/KeptFills.h"

#include <algorithm>

namespace pixels {

QImage KeptFills::Find(const Key& key) {
  const std::lock_guard lock(mutex_);
  const auto found =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (found == entries_.end()) return QImage();
  // The rotation moves the hit to the back and keeps the order of the rest.
  std::rotate(found, found + 1, entries_.end());
  return entries_.back().pixels;
}

void KeptFills::Keep(const Key& key, const QImage& pixels) {
  // Pictures smaller than 128 x 128 pixels are left out.
  if (qsizetype{pixels.width()} * pixels.height() < kSmallest) return;
  const std::lock_guard lock(mutex_);
  // The front entry is the least recently used one.
  if (entries_.size() == kMaxEntries) entries_.erase(entries_.begin());
  entries_.push_back({key, pixels});
}

bool KeptFills::IsKept(const QImage& pixels) const {
  const std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.pixels.cacheKey() == pixels.cacheKey(); });
}

void KeptFills::Clear() {
  const std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace pixels
