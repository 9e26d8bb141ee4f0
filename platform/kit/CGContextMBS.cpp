#include "platform/kit/CGContextMBS.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Fonts.h"
#include "platform/framework/Picture.h"
#include "platform/kit/PathBuilder.h"
#include "platform/pixels/MaskRuns.h"
#include "platform/pixels/ShapeCache.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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

}  // namespace

struct CGContextMBS::Impl {
  QImage picture;
  desktop::DeviceScale scale;
  int unitsHigh = 0;  // the window's height, in the context's units
  // Begun at the first drawing after a Flush and ended by the Flush, so that the surface is handed a
  // picture no painter is writing into.
  std::optional<QPainter> painter;
  GState g;
  std::vector<GState> saved;
  // The current path, in the context's device space (the CTM applied as points were added).
  PathBuilder path;
  desktop::OverlaySurface* surface = nullptr;
  bool dirty = true;
  pixels::ShapeCache shapes;
  pixels::MaskRuns maskRuns;
  std::vector<double> scratchKey;  // the key of the shape drawn last, its memory kept
  // The shape drawn last, known again without its key: the ring draws the same oval twice over at every
  // pointer movement, and working out the key and looking it up cost more than laying the tile.
  using ShapeState = std::array<double, 18>;
  struct LastShape {
    uint64_t path = 0;  // the built path's id
    ShapeState state{};
    std::shared_ptr<const pixels::ShapeCache::Tile> tile;
  } lastShape;
  std::shared_ptr<Recording> recording;

  // While everything drawn since the picture was last cleared whole is kept shapes, the picture is
  // those tiles laid in order on a clear picture, and its pixels are made only when something needs
  // them; a picture made before from the same tiles is handed out again. The ring, placed again and
  // drawn again at every pointer movement, then costs no clearing, laying or copying of pixels.
  bool onlyTiles = false;  // the pixels of `picture` are not kept up: `laid` says what it holds
  std::vector<std::shared_ptr<const pixels::ShapeCache::Tile>> laid;
  // An image of the picture's size laid over those tiles (the magnifier's capture over its rim), and the
  // kept shapes laid over the image since (the rim again): the picture is made of them all in one pass
  // when its pixels are needed, the image enlarged as it is laid if it is held as an enlargement.
  struct Layer {
    pixels::Enlargement image;
    QImage mask;
  };
  std::optional<Layer> layer;
  std::vector<std::shared_ptr<const pixels::ShapeCache::Tile>> over;
  struct Made {
    std::vector<uint64_t> tiles;
    QImage pixels;
  };
  std::vector<Made> made;  // the most recently used last
  // A few small pictures (a ring's), and one large one: the magnifier's rim alone, which it shows again
  // at every capture, and which then is the very picture its surface showed before.
  static constexpr size_t kMaxMade = 4;
  static constexpr qsizetype kMostMadePixels = 256 * 256;
  static bool isLarge(const QImage& pixels) {
    return qsizetype{pixels.width()} * pixels.height() > kMostMadePixels;
  }

  bool madeOf(const Made& m) const {
    return m.tiles.size() == laid.size() &&
           std::equal(laid.begin(), laid.end(), m.tiles.begin(),
                      [](const auto& tile, uint64_t id) { return tile->id == id; });
  }

  // The picture's pixels as they are meant to be.
  void makePixels() {
    if (!onlyTiles) return;
    onlyTiles = false;
    if (layer) {
      // Shared pixels would be copied before they are overwritten; every pixel is written.
      if (!picture.isDetached()) picture = QImage(picture.size(), picture.format());
      const auto bare = [](const auto& tiles) {
        std::vector<const pixels::ShapeCache::Tile*> pointers;
        for (const auto& tile : tiles) pointers.push_back(tile.get());
        return pointers;
      };
      pixels::MakeLayers(picture, bare(laid), layer->image, layer->mask, maskRuns, bare(over));
      layer.reset();
      laid.clear();
      over.clear();
      return;
    }
    const auto found = std::find_if(made.begin(), made.end(), [&](const Made& m) { return madeOf(m); });
    if (found != made.end()) {
      std::rotate(found, found + 1, made.end());
      picture = made.back().pixels;
      return;
    }
    // Shared pixels would be copied before they are overwritten.
    if (!picture.isDetached()) picture = QImage(picture.size(), picture.format());
    picture.fill(Qt::transparent);
    // The first shape lies on clear pixels: its pixels are copied in.
    for (size_t i = 0; i < laid.size(); ++i)
      (i == 0 ? pixels::PlaceTile : pixels::LayTile)(picture, *laid[i]);
    const bool large = isLarge(picture);
    const auto alike = [large](const Made& m) { return isLarge(m.pixels) == large; };
    if (std::count_if(made.begin(), made.end(), alike) == (large ? 1 : qsizetype{kMaxMade}))
      made.erase(std::find_if(made.begin(), made.end(), alike));
    Made m{{}, picture};
    for (const auto& tile : laid) m.tiles.push_back(tile->id);
    made.push_back(std::move(m));
  }

  // The whole picture clear, its pixels made when needed.
  void clearWhole() {
    endPaint();
    onlyTiles = !picture.isNull();
    laid.clear();
    layer.reset();
    over.clear();
    dirty = true;
  }

  void layTile(const std::shared_ptr<const pixels::ShapeCache::Tile>& tile) {
    if (tile->runs.empty()) return;
    if (onlyTiles) {
      (layer ? over : laid).push_back(tile);
      dirty = true;
    } else {
      pixels::LayTile(writablePicture(), *tile);
    }
  }

  // Called at every drawing call, recorded or not: a text is only copied when it is recorded. Inlined,
  // so that the arguments are only gathered when a recording runs.
  [[gnu::always_inline]] void record(const char* name, std::initializer_list<double> args,
                                     std::string_view text = {}) {
    if (recording) [[unlikely]]
      recordCall(name, args, text);
  }
  void recordCall(const char* name, std::initializer_list<double> args, std::string_view text) {
    recording->push_back({name, std::vector<double>(args), std::string(text)});
  }

  // The device space has y upwards from the bottom edge; the picture's rows run downwards from the top
  // edge, scale pixels to a unit.
  QTransform deviceToPicture() const {
    return QTransform(scale.factor, 0, 0, -scale.factor, 0, scale.toDevice(double(unitsHigh)));
  }
  QTransform userToPicture() const { return g.ctm * deviceToPicture(); }

  QPainter* paint() {
    if (picture.isNull()) return nullptr;
    makePixels();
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

  // The picture's pixels for writing directly, with no painter writing into them at the same time.
  QImage& writablePicture() {
    endPaint();
    makePixels();
    dirty = true;
    return picture;
  }

  // The image at its own size with its top-left pixel at (left, top) of the picture, the mask applied
  // as it is laid, which spares a masked copy of the whole image. Answers False, drawing nothing, for
  // pixels in a form this does not read.
  bool layImage(const CGImageMBS& image, int left, int top) {
    const pixels::Enlargement& enlarged = image.Enlarged();
    const QImage& mask = image.Mask();
    if (enlarged.source().format() != QImage::Format_ARGB32_Premultiplied ||
        (!mask.isNull() && mask.depth() != 32))
      return false;
    if (onlyTiles && !layer && left == 0 && top == 0 && enlarged.size() == picture.size()) {
      // Over kept shapes on a clear picture (the magnifier's rim, then its image): laid when the picture
      // is made, with those shapes and the ones that follow, in one pass.
      layer = Layer{enlarged, mask};
      dirty = true;
      return true;
    }
    const QImage& pixels = image.Unmasked();
    if (!(QRect(left, top, pixels.width(), pixels.height()) & picture.rect()).isEmpty())
      pixels::LayMaskedImage(writablePicture(), pixels, mask, maskRuns, left, top);
    return true;
  }

  // The current path, stroked or filled (non-zero winding), through the shape cache. A redrawn shape
  // (the ring at every pointer movement) is found by its key before anything is built for drawing it.
  void drawPath(bool stroke) {
    if (picture.isNull()) return;
    const PathBuilder::Built& built = path.build();
    if (built.path.isEmpty()) return;
    // Everything the key below holds but the path's elements, which the path's id stands for; the colour
    // as given (equal numbers give an equal colour) and the transform for fills too.
    const CGContextMBS::RGBA& given = stroke ? g.stroke : g.fill;
    const ShapeState state{stroke ? 1.0 : 0.0,
                           double(picture.width()),
                           double(picture.height()),
                           scale.factor,
                           given[0],
                           given[1],
                           given[2],
                           given[3],
                           stroke && g.lineWidth > 0 ? double(g.lineWidth) : 0.0,
                           g.ctm.m11(),
                           g.ctm.m12(),
                           g.ctm.m13(),
                           g.ctm.m21(),
                           g.ctm.m22(),
                           g.ctm.m23(),
                           g.ctm.m31(),
                           g.ctm.m32(),
                           g.ctm.m33()};
    if (lastShape.tile && lastShape.path == built.id && lastShape.state == state) {
      layTile(lastShape.tile);
      return;
    }
    const QColor colour = ToQColor(given);
    // The width of strokePen(); 0 is the cosmetic pen.
    const double penWidth = stroke && g.lineWidth > 0 ? double(g.lineWidth) : 0.0;
    std::vector<double>& key = scratchKey;
    key.assign({stroke ? 1.0 : 0.0, double(picture.width()), double(picture.height()), scale.factor,
                double(quint64(colour.rgba64()) >> 32), double(quint64(colour.rgba64()) & 0xffffffffu),
                stroke ? penWidth : 0.0});
    if (stroke) {
      for (double m : {g.ctm.m11(), g.ctm.m12(), g.ctm.m13(), g.ctm.m21(), g.ctm.m22(), g.ctm.m23(),
                       g.ctm.m31(), g.ctm.m32(), g.ctm.m33()})
        key.push_back(m);
    }
    key.insert(key.end(), built.elements.begin(), built.elements.end());
    if (const auto tile = shapes.find(key)) {
      lastShape = {built.id, state, tile};
      layTile(tile);
      return;
    }

    QTransform toPicture;
    QPainterPath shape;
    if (stroke) {
      // The path is in device space; the stroke is laid out in user space so that the CTM shapes the
      // line width as it does in Quartz.
      bool invertible = false;
      const QTransform toUser = g.ctm.inverted(&invertible);
      if (!invertible) return;
      toPicture = userToPicture();
      shape = g.ctm.isIdentity() ? built.path : toUser.map(built.path);
    } else {
      toPicture = deviceToPicture();
      shape = built.path;
      shape.setFillRule(Qt::WindingFill);
    }
    const QPen pen = strokePen();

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
    const auto tile = shapes.insert(key, pixels::ShapeCache::MakeTile(area.topLeft(), rendered));
    lastShape = {built.id, state, tile};
    layTile(tile);
  }

  void clearPath() { path.clear(); }

  void newPicture(int width, int height) {
    endPaint();
    unitsHigh = height;
    const int pixelsWide = scale.toDevice(width), pixelsHigh = scale.toDevice(height);
    if (width <= 0 || height <= 0 || pixelsWide <= 0 || pixelsHigh <= 0) {
      picture = QImage();
    } else if (picture.width() != pixelsWide || picture.height() != pixelsHigh) {
      picture = QImage(pixelsWide, pixelsHigh, QImage::Format_ARGB32_Premultiplied);
      made.clear();
    }
    clearWhole();
  }
};

CGContextMBS::CGContextMBS(int width, int height, desktop::DeviceScale scale) : d_(std::make_unique<Impl>()) {
  d_->scale = scale;
  d_->newPicture(width, height);
}

CGContextMBS::~CGContextMBS() { d_->endPaint(); }

void CGContextMBS::BeginPath() {
  d_->record("BeginPath", {});
  d_->clearPath();
}

void CGContextMBS::MoveToPoint(float x, float y) {
  d_->record("MoveToPoint", {x, y});
  d_->path.moveTo(x, y, d_->g.ctm);
}

void CGContextMBS::AddLineToPoint(float x, float y) {
  d_->record("AddLineToPoint", {x, y});
  d_->path.lineTo(x, y, d_->g.ctm);
}

void CGContextMBS::AddQuadCurveToPoint(float cpx, float cpy, float x, float y) {
  d_->record("AddQuadCurveToPoint", {cpx, cpy, x, y});
  d_->path.quadTo(cpx, cpy, x, y, d_->g.ctm);
}

void CGContextMBS::AddArc(float x, float y, float radius, float startAngle, float endAngle, bool clockwise) {
  d_->record("AddArc", {x, y, radius, startAngle, endAngle, clockwise ? 1.0 : 0.0});
  d_->path.arc(x, y, radius, startAngle, endAngle, clockwise, d_->g.ctm);
}

void CGContextMBS::ClosePath() {
  d_->record("ClosePath", {});
  d_->path.close();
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
  QRectF area = d_->userToPicture().mapRect(ToQRect(r));
  // At a fractional scale the window's edges fall within a pixel: a rectangle that reaches within half a
  // pixel of them covers the picture's whole pixels.
  if (!d_->scale.isOne()) area.adjust(-0.5, -0.5, 0.5, 0.5);
  if (d_->g.ctm.type() <= QTransform::TxScale && area.contains(QRectF(d_->picture.rect()))) {
    // The whole picture: no painter's clearing blend.
    d_->clearWhole();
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
  if (source.Enlarged().isNull() || d_->picture.isNull()) return;
  const QRectF target = ToQRect(r);
  // At its own size on whole pixels (the way pictures are drawn into overlays: an image made at the
  // context's scale fills as many pixels as the rectangle covers), the image is laid directly; anything
  // else is the painter's.
  const desktop::DeviceScale& scale = d_->scale;
  if (d_->g.ctm.isIdentity() && std::abs(target.width()) < 1e9 && std::abs(target.height()) < 1e9 &&
      target.width() == std::floor(target.width()) && target.height() == std::floor(target.height()) &&
      scale.toDevice(static_cast<int>(target.width())) == source.Width() &&
      scale.toDevice(static_cast<int>(target.height())) == source.Height()) {
    // The rectangle's top edge in y-up space is the image's first row.
    const double left = target.left();
    const double top = d_->unitsHigh - target.bottom();
    if (std::abs(left) < 1e9 && std::abs(top) < 1e9 && left == std::floor(left) && top == std::floor(top) &&
        d_->layImage(source, scale.toDevice(static_cast<int>(left)), scale.toDevice(static_cast<int>(top))))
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
  if (d_->onlyTiles) {
    // The pixels are made (or found made) for the surface. Made of tiles alone, they stay what the tiles
    // make until the next drawing that is not a kept shape.
    const bool tilesAlone = !d_->layer;
    d_->makePixels();
    d_->onlyTiles = tilesAlone;
  }
  d_->surface->present(d_->picture);
  d_->dirty = false;
}

void CGContextMBS::SetRecording(std::shared_ptr<Recording> recording) {
  d_->recording = std::move(recording);
}

const QImage& CGContextMBS::Picture() const {
  d_->endPaint();
  d_->makePixels();
  return d_->picture;
}

const desktop::DeviceScale& CGContextMBS::Scale() const { return d_->scale; }

CGContextMBS::RGBA CGContextMBS::FillColor() const { return d_->g.fill; }
CGContextMBS::RGBA CGContextMBS::StrokeColor() const { return d_->g.stroke; }
float CGContextMBS::LineWidth() const { return d_->g.lineWidth; }

void CGContextMBS::SetSurface(desktop::OverlaySurface* surface) {
  if (surface != d_->surface) d_->dirty = true;
  d_->surface = surface;
}

void CGContextMBS::Reset(int width, int height, desktop::DeviceScale scale) {
  if (scale.factor != d_->scale.factor) d_->made.clear();
  d_->scale = scale;
  d_->newPicture(width, height);
  d_->g = GState{};
  d_->saved.clear();
  d_->clearPath();
}

void CGContextMBS::Resize(int width, int height) { d_->newPicture(width, height); }

}  // namespace kit
