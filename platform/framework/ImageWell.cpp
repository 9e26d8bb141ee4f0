/*
 * Shows a picture centred in a control. Image keeps the picture reference, then copies its
 * composited pixels, scale and logical size into the private widget and asks it to repaint. The
 * widget paints nothing while its image is null.
 */
#include "platform/framework/ImageWell.h"

#include "platform/framework/Picture.h"

#include <QPainter>

namespace framework {
namespace {

class WellWidget : public QWidget {
 public:
  QImage image;  // with the picture's scale as its device pixel ratio
  QSize size;    // the picture's own, logical

 protected:
  void paintEvent(QPaintEvent*) override {
    if (image.isNull()) return;
    QPainter painter(this);
    // The rectangle is in logical pixels, and the device pixel ratio lets a denser image fill it.
    // For example, a 100-wide widget and a 60-wide picture give x = 20. A picture larger than the
    // widget gets a negative offset and is clipped on both sides.
    painter.drawImage(
        QRect((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height()),
        image);
  }
};

}  // namespace

ImageWell::ImageWell() : Control(new WellWidget) { NativeWidget()->setFocusPolicy(Qt::NoFocus); }

void ImageWell::Image(const Ref<Picture>& picture) {
  image_ = picture;
  if (!NativeWidget()) return;
  auto* well = static_cast<WellWidget*>(NativeWidget());
  well->image = picture ? picture->Composited() : QImage();
  well->image.setDevicePixelRatio(picture ? picture->Scale().factor : 1.0);
  well->size = picture ? QSize(picture->Width(), picture->Height()) : QSize();
  NativeWidget()->update();
}

}  // namespace framework
