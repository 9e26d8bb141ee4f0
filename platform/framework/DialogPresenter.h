#pragma once

#include "platform/framework/Text.h"

#include <functional>
#include <vector>

class QWidget;

namespace framework {

// What a modal dialog showed, as the presenter received it.
struct ShownDialog {
  enum class Kind { MessageDialog, MsgBox, SaveAsDialog };
  Kind kind = Kind::MessageDialog;
  int icon = 0;
  String title;
  String message;
  String explanation;
  std::vector<String> buttons;  // visible buttons: action, alternate, cancel
  bool withinWindow = false;
  // The window it is modal within (a sheet of it); nil for a dialog on its own.
  QWidget* parent = nullptr;
  // Save dialogs: the prompt is the message; the folder it starts in and the name it suggests.
  String initialDirectory;
  String suggestedFileName;
};

// Shows modal dialogs. The default presenter uses Qt message boxes; tests install their own to answer
// dialogs and read what they showed. Answers the index into ShownDialog::buttons of the button used.
class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  virtual int Present(const ShownDialog& dialog) = 0;
  // A save dialog: answers the path chosen, "" when the user cancelled.
  virtual String PresentSaveAs(const ShownDialog& dialog) = 0;
};

// Installs a presenter (nullptr restores the Qt one); answers the one it replaces. Kept with the rest of
// the process-wide state, but a runtime leaves it alone: it belongs to whoever installed it, who puts the
// previous one back (test fixtures install theirs before their runtime and keep it across runtimes).
DialogPresenter* SetDialogPresenter(DialogPresenter* presenter);
DialogPresenter& CurrentDialogPresenter();
// The presenter that shows Qt message boxes.
DialogPresenter& QtDialogs();

}  // namespace framework
