#pragma once

#include "platform/framework/Color.h"
#include "platform/framework/Control.h"

class QLabel;

namespace framework {

// One or more lines of text shown as plain text, never as markup.
class StaticText : public Control {
 public:
  StaticText();

  String Text() const;
  void Text(const String& text);
  // 0 left, 1 centred, 2 right.
  int TextAlign() const { return textAlign_; }
  void TextAlign(int align);
  Color TextColor() const { return textColor_; }
  void TextColor(Color colour);
  bool Multiline() const;
  void Multiline(bool multiline);

 private:
  QLabel* Label() const;
  int textAlign_ = 0;
  Color textColor_ = 0;
};

}  // namespace framework
