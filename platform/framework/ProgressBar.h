#pragma once

#include "platform/framework/Control.h"

class QProgressBar;

namespace framework {

// A horizontal bar filled in proportion to Value between 0 and Maximum. A Maximum of 0 shows that
// something goes on without a known end.
class ProgressBar : public Control {
 public:
  ProgressBar();

  int Maximum() const;
  void Maximum(int maximum);
  int Value() const;
  void Value(int value);

 private:
  QProgressBar* Bar() const;
};

}  // namespace framework
