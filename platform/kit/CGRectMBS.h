#pragma once

namespace kit {

// A rectangle of a Quartz-style context: origin (Left, Top) is its bottom-left corner in the context's
// y-up space, despite the name the kit gives it.
class CGRectMBS {
 public:
  CGRectMBS(float left, float top, float width, float height)
      : left_(left), top_(top), width_(width), height_(height) {}

  float Left() const { return left_; }
  float Top() const { return top_; }
  float Width() const { return width_; }
  float Height() const { return height_; }

 private:
  float left_;
  float top_;
  float width_;
  float height_;
};

}  // namespace kit
