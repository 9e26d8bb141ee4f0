#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <mutex>
#include <vector>

namespace pixels {

// Whole-picture fills come out the same every time for the same size and colours, and the magnifier
// makes the same pictures at every capture: a new white picture, and a black mask filled white, then
// given a black disc. The last few such outcomes are kept and handed out instead of being painted again.
// Pictures share pixels copy-on-write, so a picture given kept pixels draws on a copy of its own when it
// draws again. Small pictures cost little to paint again and are not kept, so that a run of them cannot
// push the large ones out.
//
// A fill on a ground (a disc on a white mask) is kept only when the ground is kept pixels, which are
// told by their cache key: Qt gives pixels a new key as soon as anyone can write to them, so a ground
// that still has the key of a kept outcome holds exactly those pixels (the tests hold Qt to that).
class KeptFills {
 public:
  struct Key {
    qint64 ground = 0;  // 0 for a fill that covers the whole picture: the ground does not matter
    QSize size;
    QRect box;
    QRgb colour = 0;
    bool oval = false;
    bool operator==(const Key&) const = default;
  };

  // The kept pixels for the key, or a null picture.
  QImage Find(const Key& key);
  void Keep(const Key& key, const QImage& pixels);
  // Whether these are kept pixels, as they were kept.
  bool IsKept(const QImage& pixels) const;
  void Clear();

 private:
  // A magnifier's white and black pictures and its disc, and one more.
  static constexpr size_t kMaxEntries = 4;
  static constexpr qsizetype kSmallest = 128 * 128;
  struct Entry {
    Key key;
    QImage pixels;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;  // the most recently used last
};

}  // namespace pixels
