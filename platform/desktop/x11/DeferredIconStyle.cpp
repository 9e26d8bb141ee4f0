#include "platform/desktop/x11/DeferredIconStyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// Stands for one of the style's icons, which it asks the style for the first time the icon is needed.
class DeferredIconEngine : public QIconEngine {
 public:
  DeferredIconEngine(const DeferredIconStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
      : style_(style), which_(which), widget_(widget) {}

  // As Qt's engine for icons from files paints: the pixmap for the device's pixels, laid over the whole
  // rectangle (QIcon::paint has sized and placed it already, by actualSize).
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
    painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size / scale, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  bool isNull() override { return icon().isNull(); }
  QString key() const override { return QStringLiteral("DeferredIconEngine"); }
  QIconEngine* clone() const override {
    auto* copy = new DeferredIconEngine(style_, which_, widget_);
    copy->icon_ = icon_;
    copy->read_ = read_;
    return copy;
  }

 private:
  QIcon& icon() {
    if (!read_) {
      // The style outlives its icons' use: Qt deletes a style only after its widgets let go of it.
      icon_ = style_->QProxyStyle::standardIcon(which_, nullptr, widget_);
      read_ = true;
    }
    return icon_;
  }

  const DeferredIconStyle* style_;
  QStyle::StandardPixmap which_;
  QPointer<const QWidget> widget_;  // the widget decides the direction of the arrows, while it lives
  QIcon icon_;
  bool read_ = false;
};

}  // namespace

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const {
  if ((standardIcon == SP_ToolBarHorizontalExtensionButton ||
       standardIcon == SP_ToolBarVerticalExtensionButton) &&
      !option)
    return QIcon(new DeferredIconEngine(this, standardIcon, widget));
  return QProxyStyle::standardIcon(standardIcon, option, widget);
}
