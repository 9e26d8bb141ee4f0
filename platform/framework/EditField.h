#pragma once

#include "platform/framework/Control.h"

class QLineEdit;

namespace framework {

// Whether typing may leave this text in a field with this mask and limit. In a mask, "#" takes one digit
// and any other character only itself; the text may stop short of the mask's end. An empty mask takes
// anything. A limit of 0 is no limit.
bool EditMaskAllows(const String& mask, int maximumLength, const String& text);

// A one-line text field. The mask and the length limit rule what the user types; text that the program
// sets is shown as it is.
class EditField : public Control {
 public:
  EditField();

  String Text() const;
  void Text(const String& text);
  String Mask() const;
  void Mask(const String& mask);
  int LimitText() const;
  void LimitText(int maximumLength);
  bool ReadOnly() const;
  void ReadOnly(bool readOnly);
  bool Password() const;
  void Password(bool password);
  // 0 left, 1 centred, 2 right.
  void Alignment(int align);

 private:
  QLineEdit* Line() const;
};

}  // namespace framework
