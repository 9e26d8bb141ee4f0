/*
 * Shows a Picture on a plain widget that paints it. Backdrop copies the picture's composited
 * image, scale and logical size into the widget's fields and asks for a repaint, and paintEvent
 * draws that image into a rectangle of the logical size.
 */
#include "platform/framework/Canvas.h"

#include "platform/framework/Picture.h"

#include <QPainter>

namespace framework {
namespace {

class CanvasWidget : public QWidget {
 public:
  QImage backdrop;  // with the picture's scale as its device pixel ratio
  QSize size;       // the picture's own, logical

 protected:
  void paintEvent(QPaintEvent*) override {
    if (backdrop.isNull()) return;
    QPainter painter(this);
    painter.drawImage(QRect(QPoint(0, 0), size), backdrop);
  }
};

// The cast holds because the Canvas constructor always hands Control a CanvasWidget.
CanvasWidget* Area(QWidget* widget) { return static_cast<CanvasWidget*>(widget); }

}  // namespace

Canvas::Canvas() : Control(new CanvasWidget) {
  NativeWidget()->setFocusPolicy(Qt::NoFocus);
  EraseBackground(true);
}

void Canvas::Backdrop(const Ref<Picture>& picture) {
  backdrop_ = picture;
  if (!NativeWidget()) return;
  CanvasWidget* area = Area(NativeWidget());
  area->backdrop = picture ? picture->Composited() : QImage();
  // With the scale as the device pixel ratio, an image of twice the logical size at factor 2 fills
  // the logical rectangle at full detail.
  area->backdrop.setDevicePixelRatio(picture ? picture->Scale().factor : 1.0);
  area->size = picture ? QSize(picture->Width(), picture->Height()) : QSize();
  NativeWidget()->update();
}

bool Canvas::EraseBackground() const { return NativeWidget() && NativeWidget()->autoFillBackground(); }
void Canvas::EraseBackground(bool erase) {
  if (NativeWidget()) NativeWidget()->setAutoFillBackground(erase);
}
bool Canvas::AcceptFocus() const { return NativeWidget() && NativeWidget()->focusPolicy() != Qt::NoFocus; }
void Canvas::AcceptFocus(bool accept) {
  if (NativeWidget()) NativeWidget()->setFocusPolicy(accept ? Qt::StrongFocus : Qt::NoFocus);
}

}  // namespace framework
