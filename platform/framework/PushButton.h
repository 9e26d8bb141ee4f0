#pragma once

#include "platform/framework/Control.h"

class QPushButton;

namespace framework {

// A push button. Return in its window pushes the default button and Escape the cancel button, unless
// the focused control takes those keys itself. Clicking a button leaves the keyboard focus where it was
// (buttons take it only by Tab), so a text field being typed in keeps it and raises no LostFocus.
class PushButton : public Control {
 public:
  PushButton();

  String Caption() const;
  void Caption(const String& caption);
  bool Default() const { return default_; }
  void Default(bool isDefault);
  bool Cancel() const { return cancel_; }
  void Cancel(bool isCancel) { cancel_ = isCancel; }

  // Pushes the button as a click does: Action runs.
  void Push();

  std::function<void()> Action;

 private:
  QPushButton* Button() const;
  bool default_ = false;
  bool cancel_ = false;
};

}  // namespace framework
