#include "platform/kit/CGContextMBS.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Fonts.h"
#include "platform/framework/Picture.h"
#include "platform/kit/ShapeCache.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <optional>

namespace kit {
namespace {

struct GState {
  QTransform ctm;
  CGContextMBS::RGBA fill{0, 0, 0, 1};
  CGContextMBS::RGBA stroke{0, 0, 0, 1};
  float lineWidth = 1;
  framework::String fontName;
  double fontSize = 12;
};

// Quartz pins colour components to their range; NaN counts as 0.
double Unit(float v) { return v > 0 ? (v < 1 ? v : 1.0) : 0.0; }

QColor ToQColor(const CGContextMBS::RGBA& c) {
  return QColor::fromRgbF(static_cast<float>(Unit(c[0])), static_cast<float>(Unit(c[1])),
                          static_cast<float>(Unit(c[2])), static_cast<float>(Unit(c[3])));
}

QRectF ToQRect(const CGRectMBS& r) { return QRectF(r.Left(), r.Top(), r.Width(), r.Height()).normalized(); }

// Each component of a premultiplied pixel times a / 255, rounded the way Qt's raster engine rounds it.
inline QRgb ByteMul(QRgb x, uint a) {
  uint t = (x & 0xff00ffu) * a;
  t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  uint u = ((x >> 8) & 0xff00ffu) * a;
  u = (u + ((u >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
  return u | t;
}

// A premultiplied pixel laid over another with the source-over rule, bit for bit as Qt's painter lays an
// image: pixels laid here and pixels the painter draws can be mixed freely on one picture.
inline void LayOver(QRgb& under, QRgb over) {
  if (over >= 0xff000000u) {
    under = over;
  } else if (over != 0) {
    under = over + ByteMul(under, 255 - qAlpha(over));
  }
}

// Pixels [from, to) of a row laid over another row, eight at a time where the eight are opaque, which
// is a plain copy; pixels are read two to a word to tell.
void LayShown(QRgb* under, const QRgb* over, int from, int to) {
  constexpr uint64_t kOpaque = 0xff000000'ff000000u;
  const auto pair = [](const QRgb* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  };
  int x = from;
  for (; to - x >= 8; x += 8) {
    if ((pair(over + x) & pair(over + x + 2) & pair(over + x + 4) & pair(over + x + 6) & kOpaque) ==
        kOpaque) {
      std::memcpy(under + x, over + x, 8 * sizeof(QRgb));
    } else {
      for (int i = x; i < x + 8; ++i) LayOver(under[i], over[i]);
    }
  }
  for (; x < to; ++x) LayOver(under[x], over[x]);
}

// A mask's rows cut into runs that show their pixels wholly (black), hide them wholly (white) or
// neither. A masked picture is mostly wholly shown or hidden, so laying it by runs reads only the few
// mask pixels in between.
struct MaskRuns {
  enum Kind : uint8_t { kHidden, kShown, kMixed };
  struct Run {
    int from = 0;
    int to = 0;
    Kind kind = kMixed;
  };
  qint64 key = 0;                 // the mask's cache key: Qt changes it whenever the pixels may change
  std::vector<Run> runs;          // row after row
  std::vector<size_t> rowStarts;  // where each row's runs begin, and one past the last row's

  void read(const QImage& mask) {
    key = mask.cacheKey();
    runs.clear();
    rowStarts.clear();
    for (int y = 0; y < mask.height(); ++y) {
      rowStarts.push_back(runs.size());
      const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
      for (int x = 0; x < mask.width(); ++x) {
        const Kind kind = row[x] == 0xff000000u ? kShown : row[x] == 0xffffffffu ? kHidden : kMixed;
        if (runs.size() > rowStarts.back() && runs.back().kind == kind) {
          runs.back().to = x + 1;
        } else {
          runs.push_back({x, x + 1, kind});
        }
      }
    }
    rowStarts.push_back(runs.size());
  }
};

}  // namespace

struct CGContextMBS::Impl {
  QImage picture;
  // Begun at the first drawing after a Flush and ended by the Flush, so that the surface is handed a
  // picture no painter is writing into.
  std::optional<QPainter> painter;
  GState g;
  std::vector<GState> saved;
  // The current path, in the context's device space (the CTM applied as points were added).
  QPainterPath path;
  bool hasCurrentPoint = false;
  desktop::OverlaySurface* surface = nullptr;
  bool dirty = true;
  ShapeCache shapes;
  // The last mask an image was drawn through: the magnifier draws through the same one every time.
  MaskRuns maskRuns;
  std::shared_ptr<Recording> recording;

  void record(const char* name, std::initializer_list<double> args, const std::string& text = {}) {
    if (recording) recording->push_back({name, std::vector<double>(args), text});
  }

  // The device space has y upwards from the bottom edge; the picture's rows run downwards.
  QTransform deviceToPicture() const { return QTransform(1, 0, 0, -1, 0, picture.height()); }
  QTransform userToPicture() const { return g.ctm * deviceToPicture(); }

  QPainter* paint() {
    if (picture.isNull()) return nullptr;
    if (!painter) {
      painter.emplace(&picture);
      painter->setRenderHint(QPainter::Antialiasing);
      painter->setRenderHint(QPainter::SmoothPixmapTransform);
      painter->setRenderHint(QPainter::TextAntialiasing);
    }
    dirty = true;
    return &*painter;
  }

  void endPaint() {
    if (painter) {
      painter->end();
      painter.reset();
    }
  }

  QPen strokePen() const {
    QPen pen(ToQColor(g.stroke));
    // A width of 0 or less is Qt's cosmetic pen: one device pixel, as thin as a line can be shown.
    pen.setWidthF(g.lineWidth > 0 ? g.lineWidth : 0);
    // Quartz's defaults: butt caps, mitred joins up to 10 line widths measured across the whole miter;
    // Qt measures a miter from the join point, so half that.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(5);
    return pen;
  }

  QPointF toDevice(double x, double y) const { return g.ctm.map(QPointF(x, y)); }

  // The picture's pixels for writing directly, with no painter writing into them at the same time.
  QRgb* row(uchar* bits, int y) const { return reinterpret_cast<QRgb*>(bits + y * picture.bytesPerLine()); }
  uchar* writablePixels() {
    endPaint();
    dirty = true;
    return picture.bits();
  }

  // A rendered shape laid over the picture by its runs. A tile is kept for one picture size and was
  // rendered within the picture, so its runs lie on it; any that would not are cut to it all the same.
  void layTile(const ShapeCache::Tile& tile) {
    if (tile.runs.empty() || picture.isNull()) return;
    uchar* const bits = writablePixels();
    const bool inside = picture.rect().contains(tile.box);
    const QRgb* from = tile.pixels.data();
    for (const ShapeCache::Run& run : tile.runs) {
      const QRgb* const next = from + (run.to - run.from);
      const int y = tile.box.top() + run.row;
      int left = tile.box.left() + run.from, right = tile.box.left() + run.to;
      if (!inside) {
        if (y < 0 || y >= picture.height()) {
          from = next;
          continue;
        }
        from += std::max(0, -left);
        left = std::max(0, left);
        right = std::min(right, picture.width());
      }
      QRgb* const to = row(bits, y);
      for (int x = left; x < right; ++x) LayOver(to[x], *from++);
      from = next;
    }
  }

  // The image at its own size with its top-left pixel at (left, top) of the picture, the mask applied
  // as it is laid, which spares a masked copy of the whole image. Answers False, drawing nothing, for
  // pixels in a form this does not read.
  bool layImage(const CGImageMBS& image, int left, int top) {
    const QImage& pixels = image.Unmasked();
    const QImage& mask = image.Mask();
    if (pixels.format() != QImage::Format_ARGB32_Premultiplied || (!mask.isNull() && mask.depth() != 32))
      return false;
    const QRect area = QRect(left, top, pixels.width(), pixels.height()) & picture.rect();
    if (area.isEmpty()) return true;
    if (!mask.isNull() && mask.cacheKey() != maskRuns.key) maskRuns.read(mask);
    uchar* const bits = writablePixels();
    const int right = area.right() + 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      // Indexed by the picture's x, like the row they are laid on.
      const int sy = y - top;
      const auto* from = reinterpret_cast<const QRgb*>(pixels.constScanLine(sy)) - left;
      QRgb* const to = row(bits, y);
      // Pixels beyond the mask's size show whole.
      int maskedTo = area.left();
      if (sy < mask.height()) {
        maskedTo = std::clamp(left + mask.width(), area.left(), right);
        const auto* shade = reinterpret_cast<const QRgb*>(mask.constScanLine(sy)) - left;
        for (size_t i = maskRuns.rowStarts[sy]; i < maskRuns.rowStarts[sy + 1]; ++i) {
          const MaskRuns::Run& run = maskRuns.runs[i];
          const int a = std::max(left + run.from, area.left()), b = std::min(left + run.to, maskedTo);
          if (a >= b || run.kind == MaskRuns::kHidden) continue;
          if (run.kind == MaskRuns::kShown) {
            LayShown(to, from, a, b);
          } else {
            for (int x = a; x < b; ++x)
              LayOver(to[x], framework::Picture::SeenThroughMask(from[x], shade[x]));
          }
        }
      }
      LayShown(to, from, maskedTo, right);
    }
    return true;
  }

  // The current path, stroked or filled (non-zero winding), through the shape cache.
  void drawPath(bool stroke) {
    if (path.isEmpty() || picture.isNull()) return;
    QTransform toPicture;
    QPainterPath shape;
    if (stroke) {
      // The path is in device space; the stroke is laid out in user space so that the CTM shapes the
      // line width as it does in Quartz.
      bool invertible = false;
      const QTransform toUser = g.ctm.inverted(&invertible);
      if (!invertible) return;
      toPicture = userToPicture();
      shape = g.ctm.isIdentity() ? path : toUser.map(path);
    } else {
      toPicture = deviceToPicture();
      shape = path;
      shape.setFillRule(Qt::WindingFill);
    }
    const QPen pen = strokePen();
    const QColor colour = ToQColor(stroke ? g.stroke : g.fill);

    std::vector<double> key = {stroke ? 1.0 : 0.0,
                               double(picture.width()),
                               double(picture.height()),
                               double(quint64(colour.rgba64()) >> 32),
                               double(quint64(colour.rgba64()) & 0xffffffffu),
                               stroke ? pen.widthF() : 0.0};
    if (stroke) {
      for (double m : {g.ctm.m11(), g.ctm.m12(), g.ctm.m13(), g.ctm.m21(), g.ctm.m22(), g.ctm.m23(),
                       g.ctm.m31(), g.ctm.m32(), g.ctm.m33()})
        key.push_back(m);
    }
    key.reserve(key.size() + 3 * static_cast<size_t>(path.elementCount()));
    for (int i = 0; i < path.elementCount(); ++i) {
      const QPainterPath::Element e = path.elementAt(i);
      key.insert(key.end(), {double(e.type), e.x, e.y});
    }

    if (const ShapeCache::Tile* tile = shapes.find(key)) {
      layTile(*tile);
      return;
    }

    QRectF bounds;
    if (stroke && pen.widthF() > 0) {
      QPainterPathStroker stroker(pen);
      bounds = toPicture.map(stroker.createStroke(shape)).boundingRect();
    } else {
      bounds = toPicture.map(shape).boundingRect();
    }
    if (!std::isfinite(bounds.left()) || !std::isfinite(bounds.top()) || !std::isfinite(bounds.width()) ||
        !std::isfinite(bounds.height()))
      return;  // a shape with no place on any picture
    // One pixel more all round for the anti-aliased edge and a cosmetic line; cut to the picture before
    // rounding so that far-off coordinates cannot overflow.
    const QRectF within = bounds.adjusted(-1, -1, 1, 1).intersected(QRectF(picture.rect()));
    const QRect area = within.toAlignedRect() & picture.rect();
    if (area.isEmpty()) return;
    if (!shapes.fits(qsizetype{area.width()} * area.height())) {
      QPainter* p = paint();
      p->setTransform(toPicture);
      if (stroke) {
        p->strokePath(shape, pen);
      } else {
        p->fillPath(shape, colour);
      }
      return;
    }
    QImage rendered(area.size(), QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    {
      QPainter tp(&rendered);
      tp.setRenderHint(QPainter::Antialiasing);
      tp.setTransform(toPicture * QTransform::fromTranslate(-area.left(), -area.top()));
      if (stroke) {
        tp.strokePath(shape, pen);
      } else {
        tp.fillPath(shape, colour);
      }
    }
    ShapeCache::Tile tile = ShapeCache::MakeTile(area.topLeft(), rendered);
    layTile(tile);
    shapes.insert(std::move(key), std::move(tile));
  }

  void clearPath() {
    path = QPainterPath();
    hasCurrentPoint = false;
  }

  void newPicture(int width, int height) {
    endPaint();
    if (width <= 0 || height <= 0) {
      picture = QImage();
    } else if (picture.width() != width || picture.height() != height) {
      picture = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    }
    if (!picture.isNull()) picture.fill(Qt::transparent);
    dirty = true;
  }
};

CGContextMBS::CGContextMBS(int width, int height) : d_(std::make_unique<Impl>()) {
  d_->newPicture(width, height);
}

CGContextMBS::~CGContextMBS() { d_->endPaint(); }

void CGContextMBS::BeginPath() {
  d_->record("BeginPath", {});
  d_->clearPath();
}

void CGContextMBS::MoveToPoint(float x, float y) {
  d_->record("MoveToPoint", {x, y});
  d_->path.moveTo(d_->toDevice(x, y));
  d_->hasCurrentPoint = true;
}

void CGContextMBS::AddLineToPoint(float x, float y) {
  d_->record("AddLineToPoint", {x, y});
  if (!d_->hasCurrentPoint) return;
  d_->path.lineTo(d_->toDevice(x, y));
}

void CGContextMBS::AddQuadCurveToPoint(float cpx, float cpy, float x, float y) {
  d_->record("AddQuadCurveToPoint", {cpx, cpy, x, y});
  if (!d_->hasCurrentPoint) return;
  // An affine transform maps a curve's control points to those of the transformed curve.
  d_->path.quadTo(d_->toDevice(cpx, cpy), d_->toDevice(x, y));
}

void CGContextMBS::AddArc(float x, float y, float radius, float startAngle, float endAngle, bool clockwise) {
  d_->record("AddArc", {x, y, radius, startAngle, endAngle, clockwise ? 1.0 : 0.0});
  if (!(radius >= 0)) return;  // Quartz refuses a negative radius
  if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
  constexpr double kTurn = 2 * std::numbers::pi;
  const double start = startAngle;
  double sweep = static_cast<double>(endAngle) - start;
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
  auto at = [&](double angle) {
    return d_->toDevice(x + radius * std::cos(angle), y + radius * std::sin(angle));
  };
  const QPointF first = at(start);
  if (!d_->hasCurrentPoint) {
    d_->path.moveTo(first);
    d_->hasCurrentPoint = true;
  } else if (d_->path.currentPosition() != first) {
    d_->path.lineTo(first);
  }
  if (sweep == 0) return;
  // Cubic pieces of at most a quarter turn each, built in user space and mapped point by point.
  const int pieces = static_cast<int>(std::ceil(std::abs(sweep) / (kTurn / 4) - 1e-9));
  const double step = sweep / pieces;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < pieces; ++i) {
    const double a0 = start + step * i;
    const double a1 = (i + 1 == pieces) ? start + sweep : a0 + step;
    const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    const QPointF p1 = d_->toDevice(x + radius * (c0 - k * s0), y + radius * (s0 + k * c0));
    const QPointF p2 = d_->toDevice(x + radius * (c1 + k * s1), y + radius * (s1 - k * c1));
    d_->path.cubicTo(p1, p2, at(a1));
  }
}

void CGContextMBS::ClosePath() {
  d_->record("ClosePath", {});
  if (!d_->hasCurrentPoint) return;
  d_->path.closeSubpath();
}

void CGContextMBS::StrokePath() {
  d_->record("StrokePath", {});
  d_->drawPath(true);
  d_->clearPath();
}

void CGContextMBS::FillPath() {
  d_->record("FillPath", {});
  d_->drawPath(false);
  d_->clearPath();
}

void CGContextMBS::FillRect(const framework::Ref<CGRectMBS>& rect) {
  const CGRectMBS& r = *rect;
  d_->record("FillRect", {r.Left(), r.Top(), r.Width(), r.Height()});
  if (QPainter* p = d_->paint()) {
    p->setTransform(d_->userToPicture());
    p->fillRect(ToQRect(r), ToQColor(d_->g.fill));
  }
}

void CGContextMBS::StrokeRect(const framework::Ref<CGRectMBS>& rect) {
  const CGRectMBS& r = *rect;
  d_->record("StrokeRect", {r.Left(), r.Top(), r.Width(), r.Height()});
  if (QPainter* p = d_->paint()) {
    QPainterPath outline;
    outline.addRect(ToQRect(r));
    p->setTransform(d_->userToPicture());
    p->strokePath(outline, d_->strokePen());
  }
}

void CGContextMBS::ClearRect(const framework::Ref<CGRectMBS>& rect) {
  const CGRectMBS& r = *rect;
  d_->record("ClearRect", {r.Left(), r.Top(), r.Width(), r.Height()});
  if (d_->picture.isNull()) return;
  const QRectF area = d_->userToPicture().mapRect(ToQRect(r));
  if (d_->g.ctm.type() <= QTransform::TxScale && area.contains(QRectF(d_->picture.rect()))) {
    // The whole picture: a plain fill, without the painter's clearing blend.
    d_->endPaint();
    d_->picture.fill(Qt::transparent);
    d_->dirty = true;
    return;
  }
  if (QPainter* p = d_->paint()) {
    p->setTransform(d_->userToPicture());
    p->setCompositionMode(QPainter::CompositionMode_Clear);
    p->fillRect(ToQRect(r), Qt::transparent);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
}

void CGContextMBS::SaveGState() {
  d_->record("SaveGState", {});
  d_->saved.push_back(d_->g);
}

void CGContextMBS::RestoreGState() {
  d_->record("RestoreGState", {});
  if (d_->saved.empty()) return;
  d_->g = d_->saved.back();
  d_->saved.pop_back();
}

void CGContextMBS::TranslateCTM(float tx, float ty) {
  d_->record("TranslateCTM", {tx, ty});
  // The new transform applies the translation first, then the old transform.
  d_->g.ctm = QTransform::fromTranslate(tx, ty) * d_->g.ctm;
}

void CGContextMBS::ScaleCTM(float sx, float sy) {
  d_->record("ScaleCTM", {sx, sy});
  d_->g.ctm = QTransform::fromScale(sx, sy) * d_->g.ctm;
}

void CGContextMBS::SelectFont(const framework::String& name, double size, int32_t encoding) {
  d_->record("SelectFont", {size, static_cast<double>(encoding)}, name);
  d_->g.fontName = name;
  d_->g.fontSize = size;
}

void CGContextMBS::ShowTextAtPoint(const framework::String& text, float x, float y) {
  d_->record("ShowTextAtPoint", {x, y}, text);
  const double size = d_->g.fontSize;
  if (!(size >= 0.5) || text.empty()) return;  // below half a pixel no glyph can show
  if (QPainter* p = d_->paint()) {
    // Measured the way the framework measures text, so widths agree with Graphics.StringWidth.
    const QFont font =
        framework::FontFor(d_->g.fontName, static_cast<int>(std::lround(std::min(size, 32767.0))));
    p->setTransform(d_->userToPicture());
    p->translate(x, y);
    p->scale(1, -1);  // glyphs stand upright in the y-up space
    p->setFont(font);
    p->setPen(ToQColor(d_->g.fill));
    p->drawText(QPointF(0, 0), QString::fromStdString(text));
  }
}

void CGContextMBS::SetLineWidth(float width) {
  d_->record("SetLineWidth", {width});
  d_->g.lineWidth = width;
}

void CGContextMBS::SetRGBFillColor(float red, float green, float blue, float alpha) {
  d_->record("SetRGBFillColor", {red, green, blue, alpha});
  d_->g.fill = {red, green, blue, alpha};
}

void CGContextMBS::SetRGBStrokeColor(float red, float green, float blue, float alpha) {
  d_->record("SetRGBStrokeColor", {red, green, blue, alpha});
  d_->g.stroke = {red, green, blue, alpha};
}

void CGContextMBS::DrawPicture(const framework::Ref<CGImageMBS>& image,
                               const framework::Ref<CGRectMBS>& rect) {
  const CGRectMBS& r = *rect;
  const CGImageMBS& source = *image;
  d_->record("DrawPicture", {r.Left(), r.Top(), r.Width(), r.Height()});
  if (source.Unmasked().isNull() || d_->picture.isNull()) return;
  const QRectF target = ToQRect(r);
  // At its own size on whole pixels (the way pictures are drawn into overlays), the image is laid
  // directly; anything else is the painter's.
  if (d_->g.ctm.isIdentity() && target.width() == source.Width() && target.height() == source.Height()) {
    // The rectangle's top edge in y-up space is the image's first row.
    const double left = target.left();
    const double top = d_->picture.height() - target.bottom();
    if (std::abs(left) < 1e9 && std::abs(top) < 1e9 && left == std::floor(left) && top == std::floor(top) &&
        d_->layImage(source, static_cast<int>(left), static_cast<int>(top)))
      return;
  }
  if (QPainter* p = d_->paint()) {
    p->setTransform(d_->userToPicture());
    // The image's first row belongs at the top of the rectangle, which is its high edge in y-up space.
    p->translate(0, target.top() + target.bottom());
    p->scale(1, -1);
    p->drawImage(target, source.Pixels());
  }
}

void CGContextMBS::Flush() {
  d_->record("Flush", {});
  d_->endPaint();
  if (!d_->surface || !d_->dirty) return;
  d_->surface->present(d_->picture);
  d_->dirty = false;
}

void CGContextMBS::SetRecording(std::shared_ptr<Recording> recording) {
  d_->recording = std::move(recording);
}

const QImage& CGContextMBS::Picture() const {
  d_->endPaint();
  return d_->picture;
}

CGContextMBS::RGBA CGContextMBS::FillColor() const { return d_->g.fill; }
CGContextMBS::RGBA CGContextMBS::StrokeColor() const { return d_->g.stroke; }
float CGContextMBS::LineWidth() const { return d_->g.lineWidth; }

void CGContextMBS::SetSurface(desktop::OverlaySurface* surface) {
  if (surface != d_->surface) d_->dirty = true;
  d_->surface = surface;
}

void CGContextMBS::Reset(int width, int height) {
  d_->newPicture(width, height);
  d_->g = GState{};
  d_->saved.clear();
  d_->clearPath();
}

void CGContextMBS::Resize(int width, int height) { d_->newPicture(width, height); }

}  // namespace kit
