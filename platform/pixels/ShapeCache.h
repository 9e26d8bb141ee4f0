#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace pixels {

// Rendered shapes kept for reuse. An overlay that follows the pointer draws the same few anti-aliased
// shapes over and over, only the window moving; rasterising a stroked curve costs far more than laying
// an already rendered tile over the picture. A tile holds the shape's drawn pixels, rendered alone on a
// transparent ground, in premultiplied ARGB32, and is laid over the picture at its place with the usual
// source-over rule, which gives the same pixels as drawing the shape there. Only the runs of pixels that
// are not clear are kept, one after the other: a ring's clear inside, most of its box, costs neither
// memory nor time, and the pixels that are laid are read in one stream.
//
// The key is every number that decides the tile's pixels; the least recently used tiles go first once
// the tiles together pass the byte budget or their number passes kMaxTiles, which keeps a look-up short.
class ShapeCache {
 public:
  // A stretch [from, to) of pixels of a row of the rendered box, none of them clear.
  struct Run {
    int row = 0;
    int from = 0;
    int to = 0;
  };
  struct Tile {
    uint64_t id = 0;           // a number no other tile of the process has had
    QRect box;                 // where the shape was rendered, on the picture
    std::vector<Run> runs;     // row by row, left to right
    std::vector<QRgb> pixels;  // the runs' pixels, one run after the other
    size_t bytes() const { return runs.size() * sizeof(Run) + pixels.size() * sizeof(QRgb); }
  };

  // The tile of a shape rendered alone (premultiplied ARGB32) whose top-left pixel lies at a point.
  static Tile MakeTile(QPoint at, const QImage& rendered);

  static constexpr size_t kMaxTiles = 16;

  explicit ShapeCache(size_t byteBudget = size_t{8} << 20) : budget_(byteBudget) {}

  // The tile for the key, or nil.
  std::shared_ptr<const Tile> find(const std::vector<double>& key);
  // Keeps the tile unless it alone is over the budget; answers it either way.
  std::shared_ptr<const Tile> insert(std::vector<double> key, Tile tile);
  // Whether a shape rendered over that many pixels may be kept at all.
  bool fits(qsizetype pixels) const { return static_cast<size_t>(pixels) * 4 <= budget_; }

 private:
  struct Entry {
    std::vector<double> key;
    std::shared_ptr<const Tile> tile;
    uint64_t lastUse = 0;
  };
  size_t budget_;
  size_t bytes_ = 0;
  uint64_t clock_ = 0;
  std::vector<Entry> entries_;
};

// A tile laid over the picture at its place with the source-over rule. A tile is kept for one picture
// size and was rendered within the picture, so its runs lie on it; any that would not are cut to it all
// the same.
void LayTile(QImage& picture, const ShapeCache::Tile& tile);
// The same on clear pixels, where laying over is writing: the tile's pixels are copied in, run by run.
void PlaceTile(QImage& picture, const ShapeCache::Tile& tile);

}  // namespace pixels
