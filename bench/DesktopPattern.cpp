/*
 * Paints a fixed test picture: a diagonal three-stop gradient, 60 outlined and filled ellipses and
 * bars, and rows of black text. Positions and colours come from fixed multiples of the loop index,
 * not from a random source.
 */
#include "bench/DesktopPattern.h"

#include <QLinearGradient>
#include <QPainter>

namespace bench {

QImage DesktopPattern(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, width, height);
  gradient.setColorAt(0, QColor(30, 60, 120));
  gradient.setColorAt(0.5, QColor(200, 180, 90));
  gradient.setColorAt(1, QColor(40, 120, 60));
  painter.fillRect(image.rect(), gradient);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 60; ++i) {
    painter.setPen(QPen(QColor::fromHsv((i * 37) % 360, 200, 220), 1 + i % 4));
    painter.setBrush(QColor::fromHsv((i * 53) % 360, 120, 160, 160));
    // i * 3 % 90 is (i * 3) % 90, so at i = 40 the ellipse is 40 + 30 = 70 wide.
    painter.drawEllipse(QRectF((i * 97) % width, (i * 61) % height, 40 + i * 3 % 90, 30 + i * 7 % 70));
    painter.drawRect((i * 131) % width, (i * 29) % height, 120, 18);
  }
  painter.setPen(Qt::black);
  for (int y = 12; y < height; y += 16)
    painter.drawText(4 + (y * 7) % 200, y,
                     QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789"));
  return image;
}

}  // namespace bench
