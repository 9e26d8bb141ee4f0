#pragma once

#include <QPainterPath>
#include <QTransform>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

// A context's current path, kept as the calls that build it, each with the transform in force when it
// was made; the path itself is built when it is drawn. The same calls give the same path, so a path
// built before for the same calls (the ring, placed again at every pointer movement, draws the same
// ovals each time) is handed out again instead of being worked out once more: no sines, no curve pieces.
// A path that is built is built exactly as the calls would have built it one by one.
class PathBuilder {
 public:
  // The path and its elements as numbers, type, x and y of each in turn, which is how a drawn shape is
  // known again.
  struct Built {
    QPainterPath path;
    std::vector<double> elements;
    uint64_t id = 0;  // the same for the same calls, from one build() to the next; never 0
  };

  void clear() { steps_.clear(); }
  void moveTo(double x, double y, const QTransform& ctm) { steps_.push_back({Op::Move, {x, y}, ctm}); }
  // Without a current point, lines, curves and closing do nothing, as in Quartz.
  void lineTo(double x, double y, const QTransform& ctm) { steps_.push_back({Op::Line, {x, y}, ctm}); }
  void quadTo(double cx, double cy, double x, double y, const QTransform& ctm) {
    steps_.push_back({Op::Quad, {cx, cy, x, y}, ctm});
  }
  // See CGContextMBS::AddArc.
  void arc(double x, double y, double radius, double start, double end, bool clockwise,
           const QTransform& ctm) {
    steps_.push_back({Op::Arc, {x, y, radius, start, end, clockwise ? 1.0 : 0.0}, ctm});
  }
  void close() { steps_.push_back({Op::Close, {}, QTransform()}); }

  // The path the calls since clear() make.
  const Built& build();

  // How many paths built for different calls are kept: the ring's one oval and the target's few shapes.
  static constexpr size_t kKept = 4;

 private:
  enum class Op { Move, Line, Quad, Arc, Close };
  struct Step {
    Op op;
    std::array<double, 6> args;
    QTransform ctm;
    // Exactly the same numbers: an equal path. (QTransform's own comparison is fuzzy.)
    bool operator==(const Step& other) const;
  };
  struct Kept {
    std::vector<Step> steps;
    Built built;
  };

  static void Apply(const Step& step, QPainterPath& path, bool& hasCurrentPoint);
  static void AddArc(const Step& step, QPainterPath& path, bool& hasCurrentPoint);

  std::vector<Step> steps_;
  std::vector<Kept> kept_;  // the most recently used last
  uint64_t lastId_ = 0;
};

}  // namespace kit
