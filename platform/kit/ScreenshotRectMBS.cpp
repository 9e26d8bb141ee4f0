#include "platform/kit/ScreenshotRectMBS.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Application.h"

#include <QPainter>

namespace kit {

framework::Ref<framework::Picture> ScreenshotRectMBS(int left, int top, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  desktop::Desktop& desk = framework::CurrentDesktop();
  const desktop::DeviceScale scale = desk.scale();
  const QSize pixels(scale.toDevice(width), scale.toDevice(height));
  const QImage shot = desk.capture({left, top, width, height});
  if (shot.size() == pixels) return framework::New<framework::Picture>(shot, width, height, scale);
  // A screen that could not be read, wholly or in part, reads as transparent black, like the space off
  // the screen: callers always get a picture of the size they asked for.
  QImage exact(pixels, QImage::Format_ARGB32_Premultiplied);
  if (exact.isNull()) return nullptr;
  exact.fill(Qt::transparent);
  if (!shot.isNull()) {
    QPainter painter(&exact);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, shot);
  }
  return framework::New<framework::Picture>(exact, width, height, scale);
}

}  // namespace kit
