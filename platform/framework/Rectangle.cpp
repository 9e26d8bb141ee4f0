/*
 * Draws the rectangle in a widget of its own: the fill over the whole area, then the top and left
 * border strips in one colour and the bottom and right strips in another. Each setter stores into
 * the widget and asks for a repaint; without a native widget the getters answer 0 and the setters
 * do nothing.
 */
#include "platform/framework/Rectangle.h"

#include <QPainter>

namespace framework {
namespace {

class RectangleWidget : public QWidget {
 public:
  int borderWidth = 1;
  Color fill = RGB(255, 255, 255);
  Color topLeft = 0;
  Color bottomRight = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // The border is at most half the width and half the height, so opposite strips never cross: a
    // border of 5 on a 6 x 20 control becomes 3.
    const int b = std::min({borderWidth, w / 2, h / 2});
    painter.fillRect(0, 0, w, h, ToQt(fill));
    // A border of 0 or less draws only the fill.
    if (b <= 0) return;
    painter.fillRect(0, 0, w, b, ToQt(topLeft));
    painter.fillRect(0, 0, b, h, ToQt(topLeft));
    // Bottom and right are drawn last, so they cover the bottom-left and top-right corners they
    // share with the top-left strips.
    painter.fillRect(0, h - b, w, b, ToQt(bottomRight));
    painter.fillRect(w - b, 0, b, h, ToQt(bottomRight));
  }

 private:
  // Only the red, green and blue parts are used, so every colour draws opaque.
  static QColor ToQt(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
};

RectangleWidget* Shape(QWidget* widget) { return static_cast<RectangleWidget*>(widget); }

}  // namespace

Rectangle::Rectangle() : Control(new RectangleWidget) { NativeWidget()->setFocusPolicy(Qt::NoFocus); }

int Rectangle::BorderWidth() const { return NativeWidget() ? Shape(NativeWidget())->borderWidth : 0; }
Color Rectangle::FillColor() const { return NativeWidget() ? Shape(NativeWidget())->fill : 0; }
Color Rectangle::TopLeftColor() const { return NativeWidget() ? Shape(NativeWidget())->topLeft : 0; }
Color Rectangle::BottomRightColor() const { return NativeWidget() ? Shape(NativeWidget())->bottomRight : 0; }

void Rectangle::BorderWidth(int width) {
  if (!NativeWidget()) return;
  Shape(NativeWidget())->borderWidth = width;
  NativeWidget()->update();
}
void Rectangle::FillColor(Color colour) {
  if (!NativeWidget()) return;
  Shape(NativeWidget())->fill = colour;
  NativeWidget()->update();
}
void Rectangle::TopLeftColor(Color colour) {
  if (!NativeWidget()) return;
  Shape(NativeWidget())->topLeft = colour;
  NativeWidget()->update();
}
void Rectangle::BottomRightColor(Color colour) {
  if (!NativeWidget()) return;
  Shape(NativeWidget())->bottomRight = colour;
  NativeWidget()->update();
}

}  // namespace framework
