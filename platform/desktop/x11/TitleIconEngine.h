#pragma once

#include <QIconEngine>
#include <QString>

namespace desktop {

// The status item's icon: the title drawn at whatever size the tray asks for, instead of one picture
// scaled, so that the letters stay sharp at 16 to 48 pixels and on panels at scale 2 (a 22-point icon is
// drawn at 44 device pixels, not drawn at 22 and doubled). The listed sizes are the ones a
// StatusNotifierItem host is sent.
class TitleIconEngine : public QIconEngine {
 public:
  TitleIconEngine(QString title, bool highlighted);

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;
  QString key() const override;

 private:
  QString title_;
  bool highlighted_;
};

}  // namespace desktop
