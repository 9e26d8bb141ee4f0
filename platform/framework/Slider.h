#pragma once

#include "platform/framework/Control.h"

class QSlider;

namespace framework {

// A horizontal slider. ValueChanged is raised for the user's changes only (dragging, clicking beside the
// thumb, keys): a value that the program sets raises nothing, so opening a window that shows a value
// never writes it back. A value outside the range shows the thumb at the nearer end.
class Slider : public Control {
 public:
  Slider();

  int Minimum() const;
  void Minimum(int minimum);
  int Maximum() const;
  void Maximum(int maximum);
  int Value() const;
  void Value(int value);
  int LineStep() const;
  void LineStep(int step);
  int PageStep() const;
  void PageStep(int step);
  // With live scroll the value follows the thumb while it is dragged; otherwise it changes on release.
  bool LiveScroll() const;
  void LiveScroll(bool live);
  // Whether Tab stops at the slider.
  void TabStop(bool stop);

  std::function<void()> ValueChanged;

 private:
  QSlider* Bar() const;
  bool settingFromProgram_ = false;
};

}  // namespace framework
