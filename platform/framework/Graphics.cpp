/*
 * Draws onto shared PicturePixels in device pixels, turning each logical rectangle into device
 * pixels through the DeviceScale. Results that cover the whole picture are shared rather than
 * redrawn. A FillRect over everything takes one-colour pixels from the runtime's KeptFills store.
 * An oval drawn over kept pixels reuses a kept result for the same ground, box and colour. A
 * whole-number enlargement covering the picture is held by PicturePixels instead of being drawn.
 * Everything else is painted with QPainter.
 */
#include "platform/framework/Graphics.h"

#include "platform/framework/Application.h"
#include "platform/framework/Fonts.h"
#include "platform/framework/Picture.h"
#include "platform/framework/PicturePixels.h"
#include "platform/pixels/Enlargement.h"
#include "platform/pixels/KeptFills.h"
#include "platform/pixels/PixelRoutines.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace framework {
namespace {

// Alpha is dropped, so every colour comes out opaque, which the whole-picture fill relies on.
QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

pixels::KeptFills& Kept() { return RuntimeKeptFills(); }

}  // namespace

Graphics::Graphics(std::shared_ptr<PicturePixels> target, desktop::DeviceScale scale)
    : target_(std::move(target)), scale_(scale) {}

QRect Graphics::toDevice(int x, int y, int width, int height) const {
  return QRect(scale_.toDevice(x), scale_.toDevice(y), scale_.toDevice(width), scale_.toDevice(height));
}

QImage Graphics::FilledPixels(int width, int height, Color colour) {
  QImage pixels;
  if (width <= 0 || height <= 0) return pixels;
  // A cache key of 0 and no oval mark a plain fill, so requests of equal size and colour find the
  // same pixels.
  const pixels::KeptFills::Key key{0, QSize(width, height), QRect(0, 0, width, height),
                                   ToQColor(colour).rgba(), false};
  pixels = Kept().Find(key);
  if (pixels.isNull()) {
    pixels = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(ToQColor(colour));
    Kept().Keep(key, pixels);
  }
  return pixels;
}

void Graphics::FillRect(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  QImage& target = target_->Write();
  const QRect box = toDevice(x, y, width, height);
  // Only premultiplied ARGB32 pixels fully covered by the box are replaced outright; anything else
  // is painted over.
  if (target.format() == QImage::Format_ARGB32_Premultiplied && box.contains(target.rect())) {
    // Every pixel gets the colour (colours here are opaque): the outcome does not depend on the ground.
    target = FilledPixels(target.width(), target.height(), foreColor_);
    return;
  }
  QPainter painter(&target);
  painter.fillRect(box, ToQColor(foreColor_));
}

void Graphics::FillOval(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  QImage& target = target_->Write();
  const QRect box = toDevice(x, y, width, height);
  // Kept results are looked up only on ground that itself came from the store, whose cacheKey then
  // names known pixels; for example, a kept 40x40 white fill followed by the same red oval box
  // finds the earlier result.
  const bool onKeptGround = !target.isNull() && Kept().IsKept(target);
  const pixels::KeptFills::Key key{target.cacheKey(), target.size(), box, ToQColor(foreColor_).rgba(), true};
  if (onKeptGround) {
    if (QImage kept = Kept().Find(key); !kept.isNull()) {
      target = kept;
      return;
    }
  }
  {
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(foreColor_));
    painter.drawEllipse(QRectF(box));
  }
  // The key was taken before painting, so it names the ground the oval was drawn on, not the
  // result.
  if (onKeptGround) Kept().Keep(key, target);
}

void Graphics::DrawPicture(const Ref<Picture>& picture, int x, int y, int width, int height, int sourceX,
                           int sourceY, int sourceWidth, int sourceHeight) {
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
  const QImage& source = picture->Pixels();
  const QRect to = toDevice(x, y, width, height);
  const desktop::DeviceScale& from = picture->Scale();
  const QRect part(from.toDevice(sourceX), from.toDevice(sourceY), from.toDevice(sourceWidth),
                   from.toDevice(sourceHeight));
  if (to.isEmpty() || part.isEmpty()) return;
  // A 100x50 part drawn into 200x100 gives factor 2; drawn into 200x150 the scale is not whole and
  // equal, and drawing falls through to QPainter.
  const bool wholeScale = to.width() % part.width() == 0 && to.height() % part.height() == 0 &&
                          to.width() / part.width() == to.height() / part.height();
  if (wholeScale && source.format() == QImage::Format_ARGB32_Premultiplied) {
    const int factor = to.width() / part.width();
    // Every pixel of this picture comes from the source, whatever it held before: the enlargement is held
    // as it is, and made only for whoever reads the pixels.
    const QSize size = target_->Held() ? target_->Held()->size() : target_->Read().size();
    if (to == QRect(QPoint(0, 0), size) &&
        pixels::Enlargement::Covers(source, part.topLeft(), factor, size)) {
      const QImage& current = target_->Read();
      // The enlargement is held only over premultiplied ARGB32 pixels at a device pixel ratio of
      // 1; otherwise it is drawn into them below.
      if (current.format() == QImage::Format_ARGB32_Premultiplied && current.devicePixelRatio() == 1) {
        target_->Hold(pixels::Enlargement(source, part.topLeft(), factor, size));
        return;
      }
    }
    QImage& target = target_->Write();
    if (target.format() == QImage::Format_ARGB32_Premultiplied) {
      // Copies each source pixel into a factor-by-factor block directly, so there is no blur.
      pixels::EnlargeInBlocks(source, part.x(), part.y(), target, to.x(), to.y(), to.width(), to.height(),
                              factor);
      return;
    }
  }
  QPainter painter(&target_->Write());
  painter.drawImage(to, source, part);
}

double Graphics::StringWidth(const String& text) const {
  // A TextSize of 0 measures at the font's default size.
  return QFontMetricsF(FontFor(textFont_, textSize_)).horizontalAdvance(QString::fromStdString(text));
}

void Graphics::DrawCautionIcon(int x, int y) {
  QImage& target = target_->Write();
  QPainter painter(&target);
  painter.setRenderHint(QPainter::Antialiasing);
  // From here drawing is in logical units, scaled to device pixels.
  painter.scale(scale_.factor, scale_.factor);
  // The badge's side is half the picture's shorter side in logical pixels, whatever x and y are; a
  // 64x48 picture at scale 1 gives a triangle 24 pixels across.
  const double size = scale_.fromDevice(std::min(target.width(), target.height())) / 2.0;
  QPainterPath triangle;
  triangle.moveTo(x + size / 2, y);
  triangle.lineTo(x + size, y + size);
  triangle.lineTo(x, y + size);
  triangle.closeSubpath();
  // Outline and mark widths grow with the badge, with floors of 1 and 1.5 so that a small badge
  // still shows them.
  painter.setPen(QPen(Qt::black, std::max(1.0, size / 16)));
  painter.setBrush(QColor(255, 204, 0));
  painter.drawPath(triangle);
  painter.setPen(QPen(Qt::black, std::max(1.5, size / 8), Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(x + size / 2, y + size * 0.35), QPointF(x + size / 2, y + size * 0.7));
  painter.drawPoint(QPointF(x + size / 2, y + size * 0.85));
}

}  // namespace framework
