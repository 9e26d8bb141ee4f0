#include "platform/kit/BitmapMBS.h"

#include <QPainter>

namespace kit {

framework::Ref<framework::Picture> BitmapMBS(const framework::Ref<framework::Picture>& picture) {
  if (!picture) return nullptr;
  // Every pixel is kept: a picture at a scale above 1 stays as dense as it is.
  QImage flat(picture->Pixels().size(), QImage::Format_ARGB32_Premultiplied);
  flat.fill(Qt::white);
  {
    QPainter painter(&flat);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, picture->Composited());
  }
  return framework::New<framework::Picture>(flat, picture->Width(), picture->Height(), picture->Scale());
}

}  // namespace kit
