/*
 * Replays recorded path steps into a QPainterPath, reusing the result from a small
 * most-recently-used list when exactly the same steps were built before. A miss evicts the oldest
 * entry if the list is full, replays each step through Apply, flattens the elements into numbers
 * and assigns a fresh id. Arcs become cubic pieces, with each point mapped by the transform of its
 * own step.
 */
#include "platform/kit/PathBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

bool PathBuilder::Step::operator==(const Step& other) const {
  return op == other.op && args == other.args && ctm.m11() == other.ctm.m11() &&
         ctm.m12() == other.ctm.m12() && ctm.m13() == other.ctm.m13() && ctm.m21() == other.ctm.m21() &&
         ctm.m22() == other.ctm.m22() && ctm.m23() == other.ctm.m23() && ctm.m31() == other.ctm.m31() &&
         ctm.m32() == other.ctm.m32() && ctm.m33() == other.ctm.m33();
}

const PathBuilder::Built& PathBuilder::build() {
  const auto found =
      std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.steps == steps_; });
  if (found != kept_.end()) {
    // Moving the hit to the back keeps the least recently used entry at the front, which is the
    // one evicted.
    std::rotate(found, found + 1, kept_.end());
    return kept_.back().built;
  }
  if (kept_.size() == kKept) kept_.erase(kept_.begin());
  Kept made{steps_, {}};
  // Pre-incremented, so the first id is 1; steps rebuilt after eviction get a new id.
  made.built.id = ++lastId_;
  bool hasCurrentPoint = false;
  for (const Step& step : steps_) Apply(step, made.built.path, hasCurrentPoint);
  for (int i = 0; i < made.built.path.elementCount(); ++i) {
    const QPainterPath::Element e = made.built.path.elementAt(i);
    made.built.elements.insert(made.built.elements.end(), {double(e.type), e.x, e.y});
  }
  kept_.push_back(std::move(made));
  return kept_.back().built;
}

void PathBuilder::Apply(const Step& step, QPainterPath& path, bool& hasCurrentPoint) {
  const auto& a = step.args;
  switch (step.op) {
    case Op::Move:
      path.moveTo(step.ctm.map(QPointF(a[0], a[1])));
      hasCurrentPoint = true;
      return;
    case Op::Line:
      if (!hasCurrentPoint) return;
      path.lineTo(step.ctm.map(QPointF(a[0], a[1])));
      return;
    case Op::Quad:
      if (!hasCurrentPoint) return;
      // An affine transform maps a curve's control points to those of the transformed curve.
      path.quadTo(step.ctm.map(QPointF(a[0], a[1])), step.ctm.map(QPointF(a[2], a[3])));
      return;
    case Op::Arc:
      AddArc(step, path, hasCurrentPoint);
      return;
    case Op::Close:
      if (!hasCurrentPoint) return;
      path.closeSubpath();
      return;
  }
}

void PathBuilder::AddArc(const Step& step, QPainterPath& path, bool& hasCurrentPoint) {
  // The arguments came in single precision: the arithmetic is done as it was on them.
  const auto x = static_cast<float>(step.args[0]);
  const auto y = static_cast<float>(step.args[1]);
  const auto radius = static_cast<float>(step.args[2]);
  const auto startAngle = static_cast<float>(step.args[3]);
  const auto endAngle = static_cast<float>(step.args[4]);
  const bool clockwise = step.args[5] != 0;
  if (!(radius >= 0)) return;  // Quartz refuses a negative radius
  if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
  constexpr double kTurn = 2 * std::numbers::pi;
  const double start = startAngle;
  double sweep = static_cast<double>(endAngle) - start;
  // Counterclockwise sweeps are folded into [0, 2π), and anything of a full turn or more becomes
  // exactly 2π. For example, start 0 and end -π/2 give 3π/2. Clockwise sweeps are the mirror case,
  // ending in [-2π, 0].
  if (!clockwise) {
    if (sweep < kTurn) {
      sweep = std::fmod(sweep, kTurn);
      if (sweep < 0) sweep += kTurn;
    } else {
      sweep = kTurn;
    }
  } else {
    if (sweep > -kTurn) {
      sweep = std::fmod(sweep, kTurn);
      if (sweep > 0) sweep -= kTurn;
    } else {
      sweep = -kTurn;
    }
  }
  auto toDevice = [&](double px, double py) { return step.ctm.map(QPointF(px, py)); };
  auto at = [&](double angle) {
    return toDevice(x + radius * std::cos(angle), y + radius * std::sin(angle));
  };
  const QPointF first = at(start);
  // Without a current point the arc starts a subpath at its first point; otherwise a line joins
  // the current point to it unless the two coincide.
  if (!hasCurrentPoint) {
    path.moveTo(first);
    hasCurrentPoint = true;
  } else if (path.currentPosition() != first) {
    path.lineTo(first);
  }
  if (sweep == 0) return;
  // Cubic pieces of at most a quarter turn each, built in user space and mapped point by point.
  const int pieces = static_cast<int>(std::ceil(std::abs(sweep) / (kTurn / 4) - 1e-9));
  const double turnStep = sweep / pieces;
  // Control-point distance for a cubic that approximates a circular arc of turnStep; a quarter
  // turn gives k ≈ 0.552.
  const double k = 4.0 / 3.0 * std::tan(turnStep / 4);
  for (int i = 0; i < pieces; ++i) {
    const double a0 = start + turnStep * i;
    // The last piece ends exactly at start + sweep, so the rounding in turnStep * i never leaves
    // the arc short.
    const double a1 = (i + 1 == pieces) ? start + sweep : a0 + turnStep;
    const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    const QPointF p1 = toDevice(x + radius * (c0 - k * s0), y + radius * (s0 + k * c0));
    const QPointF p2 = toDevice(x + radius * (c1 + k * s1), y + radius * (s1 - k * c1));
    path.cubicTo(p1, p2, at(a1));
  }
}

}  // namespace kit
