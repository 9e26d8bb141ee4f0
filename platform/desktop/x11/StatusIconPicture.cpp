#include "platform/desktop/x11/StatusIconPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

const QColor kDark(28, 28, 28);
const QColor kLight(250, 250, 250);

// The largest bold font whose ink for the text fits the box; hinted fully, so that stems sit on whole
// pixels at tray sizes.
QFont FittingFont(const QString& text, double width, double height) {
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  for (int pixels = std::max(1, static_cast<int>(height)); pixels > 1; --pixels) {
    font.setPixelSize(pixels);
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    if (ink.width() <= width && ink.height() <= height) return font;
  }
  font.setPixelSize(1);
  return font;
}

}  // namespace

QImage StatusIconPicture(const QString& title, int size, bool highlighted) {
  size = std::max(size, 1);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  const QColor badge = highlighted ? kLight : kDark;
  const QColor letters = highlighted ? kDark : kLight;
  painter.setPen(Qt::NoPen);
  painter.setBrush(badge);
  painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);

  if (!title.isEmpty()) {
    // Small trays leave no room for a margin: the letters take nearly the whole badge there.
    const double margin = std::max(1.0, std::floor(size / 12.0));
    const QFont font = FittingFont(title, size - 2 * margin, size - 2 * margin);
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(title);
    // Whole-pixel origin: the hinted outlines keep their crisp stems.
    const double x = std::round((size - ink.width()) / 2.0 - ink.left());
    const double y = std::round((size - ink.height()) / 2.0 - ink.top());
    painter.setFont(font);
    painter.setPen(letters);
    painter.drawText(QPointF(x, y), title);
  }
  painter.end();
  return image;
}

}  // namespace desktop
