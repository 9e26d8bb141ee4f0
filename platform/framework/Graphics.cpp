#include "platform/framework/Graphics.h"

#include "platform/framework/Application.h"
#include "platform/framework/Fonts.h"
#include "platform/framework/Picture.h"
#include "platform/kit/pixels/KeptFills.h"
#include "platform/kit/pixels/PixelRoutines.h"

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

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

kit::pixels::KeptFills& Kept() { return RuntimeKeptFills(); }

}  // namespace

Graphics::Graphics(std::shared_ptr<QImage> target) : target_(std::move(target)) {}

QImage Graphics::FilledPixels(int width, int height, Color colour) {
  QImage pixels;
  if (width <= 0 || height <= 0) return pixels;
  const kit::pixels::KeptFills::Key key{0, QSize(width, height), QRect(0, 0, width, height),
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
  QImage& target = *target_;
  if (target.format() == QImage::Format_ARGB32_Premultiplied &&
      QRect(x, y, width, height).contains(target.rect())) {
    // Every pixel gets the colour (colours here are opaque): the outcome does not depend on the ground.
    target = FilledPixels(target.width(), target.height(), foreColor_);
    return;
  }
  QPainter painter(&target);
  painter.fillRect(QRect(x, y, width, height), ToQColor(foreColor_));
}

void Graphics::FillOval(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  QImage& target = *target_;
  const QRect box(x, y, width, height);
  const bool onKeptGround = !target.isNull() && Kept().IsKept(target);
  const kit::pixels::KeptFills::Key key{target.cacheKey(), target.size(), box, ToQColor(foreColor_).rgba(),
                                        true};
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
  if (onKeptGround) Kept().Keep(key, target);
}

void Graphics::DrawPicture(const Ref<Picture>& picture, int x, int y, int width, int height, int sourceX,
                           int sourceY, int sourceWidth, int sourceHeight) {
  const QImage& source = picture->Pixels();
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
  const bool wholeScale =
      width % sourceWidth == 0 && height % sourceHeight == 0 && width / sourceWidth == height / sourceHeight;
  QImage& target = *target_;
  if (wholeScale && target.format() == QImage::Format_ARGB32_Premultiplied &&
      source.format() == QImage::Format_ARGB32_Premultiplied) {
    kit::pixels::EnlargeInBlocks(source, sourceX, sourceY, target, x, y, width, height, width / sourceWidth);
    return;
  }
  QPainter painter(&target);
  painter.drawImage(QRect(x, y, width, height), source, QRect(sourceX, sourceY, sourceWidth, sourceHeight));
}

double Graphics::StringWidth(const String& text) const {
  return QFontMetricsF(FontFor(textFont_, textSize_)).horizontalAdvance(QString::fromStdString(text));
}

void Graphics::DrawCautionIcon(int x, int y) {
  QPainter painter(target_.get());
  painter.setRenderHint(QPainter::Antialiasing);
  const double size = std::min(target_->width(), target_->height()) / 2.0;
  QPainterPath triangle;
  triangle.moveTo(x + size / 2, y);
  triangle.lineTo(x + size, y + size);
  triangle.lineTo(x, y + size);
  triangle.closeSubpath();
  painter.setPen(QPen(Qt::black, std::max(1.0, size / 16)));
  painter.setBrush(QColor(255, 204, 0));
  painter.drawPath(triangle);
  painter.setPen(QPen(Qt::black, std::max(1.5, size / 8), Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(x + size / 2, y + size * 0.35), QPointF(x + size / 2, y + size * 0.7));
  painter.drawPoint(QPointF(x + size / 2, y + size * 0.85));
}

}  // namespace framework
