/*
 * Draws a sunken Qt frame line whose direction is chosen again on each resize: horizontal when at
 * least as wide as high, so a square control gets a horizontal line.
 */
#include "platform/framework/Separator.h"

#include <QFrame>
#include <QResizeEvent>

namespace framework {
namespace {

class SeparatorWidget : public QFrame {
 public:
  SeparatorWidget() { setFrameShadow(QFrame::Sunken); }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    setFrameShape(event->size().width() >= event->size().height() ? QFrame::HLine : QFrame::VLine);
    QFrame::resizeEvent(event);
  }
};

}  // namespace

Separator::Separator() : Control(new SeparatorWidget) { NativeWidget()->setFocusPolicy(Qt::NoFocus); }

}  // namespace framework
