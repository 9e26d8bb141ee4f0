#include "platform/framework/Canvas.h"

#include "platform/framework/Picture.h"

#include <QPainter>

namespace framework {
namespace {

class CanvasWidget : public QWidget {
 public:
  QImage backdrop;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (backdrop.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, backdrop);
  }
};

CanvasWidget* Area(QWidget* widget) { return static_cast<CanvasWidget*>(widget); }

}  // namespace

Canvas::Canvas() : Control(new CanvasWidget) {
  NativeWidget()->setFocusPolicy(Qt::NoFocus);
  EraseBackground(true);
}

void Canvas::Backdrop(const Ref<Picture>& picture) {
  backdrop_ = picture;
  if (!NativeWidget()) return;
  Area(NativeWidget())->backdrop = picture ? picture->Composited() : QImage();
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
