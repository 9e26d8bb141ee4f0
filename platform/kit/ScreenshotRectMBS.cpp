#include "platform/kit/ScreenshotRectMBS.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Application.h"

namespace kit {

framework::Ref<framework::Picture> ScreenshotRectMBS(int left, int top, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const QImage shot = framework::CurrentDesktop().capture({left, top, width, height});
  if (shot.isNull()) return nullptr;
  return framework::New<framework::Picture>(shot);
}

}  // namespace kit
