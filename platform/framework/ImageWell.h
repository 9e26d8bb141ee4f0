#pragma once

#include "platform/framework/Control.h"
#include "platform/framework/Ref.h"

namespace framework {

class Picture;

// Shows a picture at its own size, centred in the well and cut off at its edges.
class ImageWell : public Control {
 public:
  ImageWell();

  Ref<Picture> Image() const { return image_; }
  void Image(const Ref<Picture>& picture);

 private:
  Ref<Picture> image_;
};

}  // namespace framework
