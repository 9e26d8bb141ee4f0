#include "platform/framework/ImageWell.h"

#include "platform/framework/Picture.h"

#include <QPainter>

namespace framework {
namespace {

class WellWidget : public QWidget {
 public:
  QImage image;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (image.isNull()) return;
    QPainter painter(this);
    painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
  }
};

}  // namespace

ImageWell::ImageWell() : Control(new WellWidget) { NativeWidget()->setFocusPolicy(Qt::NoFocus); }

void ImageWell::Image(const Ref<Picture>& picture) {
  image_ = picture;
  if (!NativeWidget()) return;
  static_cast<WellWidget*>(NativeWidget())->image = picture ? picture->Composited() : QImage();
  NativeWidget()->update();
}

}  // namespace framework
