#pragma once

#include "platform/framework/Ref.h"

namespace framework {

class ScreenT {
 public:
  ScreenT(int width, int height) : width_(width), height_(height) {}
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_;
};

// Screen 0 is the main screen, measured in logical pixels at its scale (as Qt measures its windows: a
// 2880 x 1800 screen at scale 2 is 1440 x 900); any other index gives nil.
Ref<ScreenT> Screen(int index);

}  // namespace framework
