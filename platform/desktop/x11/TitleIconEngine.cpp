#include "platform/desktop/x11/TitleIconEngine.h"

#include "platform/desktop/x11/StatusIconPicture.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <utility>

namespace desktop {

TitleIconEngine::TitleIconEngine(QString title, bool highlighted)
    : title_(std::move(title)), highlighted_(highlighted) {}

// The tray's own window paints the icon with a painter in its logical pixels; its device may hold more
// pixels than that (a window at scale 2), and the picture is drawn for those.
void TitleIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
  const int side = std::min(rect.width(), rect.height());
  if (side <= 0) return;
  const double ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
  const int pixels = std::max(1, static_cast<int>(std::lround(side * ratio)));
  const QImage picture = StatusIconPicture(title_, pixels, highlighted_);
  const QRectF place(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
  painter->drawImage(place, picture);
}

QPixmap TitleIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
  const int side = std::min(size.width(), size.height());
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.drawImage((size.width() - side) / 2, (size.height() - side) / 2,
                    StatusIconPicture(title_, side, highlighted_));
  painter.end();
  return QPixmap::fromImage(picture);
}

QList<QSize> TitleIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
  return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {96, 96}};
}

QIconEngine* TitleIconEngine::clone() const { return new TitleIconEngine(title_, highlighted_); }

QString TitleIconEngine::key() const { return QStringLiteral("orbilux-title"); }

}  // namespace desktop
