#pragma once

#include "platform/framework/Color.h"
#include "platform/framework/Control.h"

namespace framework {

// A filled rectangle with a border: the top and left edges in one colour, the bottom and right edges in
// another.
class Rectangle : public Control {
 public:
  Rectangle();

  int BorderWidth() const;
  void BorderWidth(int width);
  Color FillColor() const;
  void FillColor(Color colour);
  Color TopLeftColor() const;
  void TopLeftColor(Color colour);
  Color BottomRightColor() const;
  void BottomRightColor(Color colour);
};

}  // namespace framework
