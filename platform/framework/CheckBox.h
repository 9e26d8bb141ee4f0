#pragma once

#include "platform/framework/Control.h"

class QCheckBox;

namespace framework {

// A check box with a caption. Like buttons, it takes the keyboard focus only by Tab.
class CheckBox : public Control {
 public:
  CheckBox();

  String Caption() const;
  void Caption(const String& caption);
  bool Value() const;
  void Value(bool ticked);

 private:
  QCheckBox* Box() const;
};

}  // namespace framework
