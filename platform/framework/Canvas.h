#pragma once

#include "platform/framework/Control.h"
#include "platform/framework/Ref.h"

namespace framework {

class Picture;

// A drawing area. Its backdrop picture is drawn at its top left at the picture's own size, cut off where
// the canvas ends; the rest shows the window's background when EraseBackground is on.
class Canvas : public Control {
 public:
  Canvas();

  Ref<Picture> Backdrop() const { return backdrop_; }
  void Backdrop(const Ref<Picture>& picture);
  bool EraseBackground() const;
  void EraseBackground(bool erase);
  bool AcceptFocus() const;
  void AcceptFocus(bool accept);

 private:
  Ref<Picture> backdrop_;
};

}  // namespace framework
