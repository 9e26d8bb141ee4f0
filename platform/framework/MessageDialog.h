#pragma once

#include "platform/framework/Ref.h"
#include "platform/framework/Text.h"

namespace framework {

class Window;

class MessageDialogButton {
 public:
  String Caption;
  bool Visible = true;
  bool Default = false;
  bool Cancel = false;
};

// A modal message dialog: an icon code (0 information, 1 caution, 2 stop, 3 question), a message in
// bold, an explanation beneath it and up to three buttons. Outside text is always shown as plain text.
class MessageDialog {
 public:
  MessageDialog();

  int Icon = 0;
  String Title;
  String Message;
  String Explanation;
  Ref<MessageDialogButton> ActionButton;
  Ref<MessageDialogButton> CancelButton;
  Ref<MessageDialogButton> AlternateActionButton;

  // Shows the dialog on its own and answers the button that closed it.
  Ref<MessageDialogButton> ShowModal();
  // Shows the dialog attached to a window (a sheet), modal for the program; answers the button.
  Ref<MessageDialogButton> ShowModalWithin(const Ref<Window>& parent);
};

// A modal message box with the text and an OK button.
void MsgBox(const String& text);

// Sounds the system alert.
void Beep();
// How many times Beep sounded in this run (tests read it).
int BeepCount();

}  // namespace framework
