#include "platform/kit/BitmapMBS.h"

#include <QPainter>

namespace kit {

framework::Ref<framework::Picture> BitmapMBS(const framework::Ref<framework::Picture>& picture) {
  if (!picture) return nullptr;
  QImage flat(picture->Width(), picture->Height(), QImage::Format_ARGB32_Premultiplied);
  flat.fill(Qt::white);
  {
    QPainter painter(&flat);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, picture->Composited());
  }
  return framework::New<framework::Picture>(flat);
}

}  // namespace kit
