#pragma once

#include "platform/framework/Control.h"

namespace framework {

// A line across the control: horizontal when the control is wider than high, else vertical.
class Separator : public Control {
 public:
  Separator();
};

}  // namespace framework
