#include "platform/framework/Graphics.h"

#include "platform/framework/Fonts.h"
#include "platform/framework/Picture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace framework {
namespace {

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

Graphics::Graphics(std::shared_ptr<QImage> target) : target_(std::move(target)) {}

void Graphics::FillRect(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  QPainter painter(target_.get());
  painter.fillRect(QRect(x, y, width, height), ToQColor(foreColor_));
}

void Graphics::FillOval(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  QPainter painter(target_.get());
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQColor(foreColor_));
  painter.drawEllipse(QRectF(x, y, width, height));
}

void Graphics::DrawPicture(const Ref<Picture>& picture, int x, int y, int width, int height, int sourceX,
                           int sourceY, int sourceWidth, int sourceHeight) {
  const QImage& source = picture->Pixels();
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
  const bool wholeScale = width % sourceWidth == 0 && height % sourceHeight == 0 &&
                          width / sourceWidth == height / sourceHeight;
  QImage& target = *target_;
  if (wholeScale && target.format() == QImage::Format_ARGB32_Premultiplied &&
      source.format() == QImage::Format_ARGB32_Premultiplied) {
    // Block copy: every source pixel becomes a factor x factor block, with no filtering.
    const int factor = width / sourceWidth;
    for (int ty = std::max(0, y); ty < std::min(target.height(), y + height); ++ty) {
      const int sy = sourceY + (ty - y) / factor;
      if (sy < 0 || sy >= source.height()) continue;
      const auto* srcRow = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
      auto* dstRow = reinterpret_cast<QRgb*>(target.scanLine(ty));
      for (int tx = std::max(0, x); tx < std::min(target.width(), x + width); ++tx) {
        const int sx = sourceX + (tx - x) / factor;
        if (sx >= 0 && sx < source.width()) dstRow[tx] = srcRow[sx];
      }
    }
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
