#pragma once

namespace kit {

// A point of a Quartz-style context, in its y-up space.
class CGPointMBS {
 public:
  CGPointMBS(float x, float y) : x_(x), y_(y) {}

  float X() const { return x_; }
  float Y() const { return y_; }

 private:
  float x_;
  float y_;
};

}  // namespace kit
