#pragma once

#include <QImage>
#include <QPoint>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

// Rendered shapes kept for reuse. An overlay that follows the pointer draws the same few anti-aliased
// shapes over and over, only the window moving; rasterising a stroked curve costs far more than laying
// an already rendered tile over the picture. A tile holds the shape alone on a transparent ground, in
// premultiplied ARGB32, and is laid over the picture at its place with the usual source-over rule, which
// gives the same pixels as drawing the shape there. Only the tile's drawn runs are laid: a ring's clear
// inside, most of its tile, costs nothing.
//
// The key is every number that decides the tile's pixels; the least recently used tiles go first once
// the tiles together pass the byte budget or their number passes kMaxTiles, which keeps a look-up short.
class ShapeCache {
 public:
  // A stretch of a tile's row, [from, to), whose pixels are not clear.
  struct Run {
    int row = 0;
    int from = 0;
    int to = 0;
  };
  struct Tile {
    QPoint at;
    QImage pixels;
    std::vector<Run> runs;
  };

  // The tile for rendered pixels (premultiplied ARGB32) placed at a point, with its runs.
  static Tile MakeTile(QPoint at, QImage pixels);

  static constexpr size_t kMaxTiles = 16;

  explicit ShapeCache(size_t byteBudget = size_t{8} << 20) : budget_(byteBudget) {}

  // The tile for the key, or nil.
  const Tile* find(const std::vector<double>& key);
  // Keeps the tile unless it alone is over the budget.
  void insert(std::vector<double> key, Tile tile);
  // Whether a tile of that many pixels may be kept at all.
  bool fits(qsizetype pixels) const { return static_cast<size_t>(pixels) * 4 <= budget_; }

 private:
  struct Entry {
    std::vector<double> key;
    Tile tile;
    uint64_t lastUse = 0;
  };
  size_t budget_;
  size_t bytes_ = 0;
  uint64_t clock_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace kit
