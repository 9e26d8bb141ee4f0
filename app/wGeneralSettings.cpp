/*
 * Builds the window that edits the general settings. Event_Open places it and copies the three
 * stored strings into the size field and the two boxes, and leaving the size field checks its
 * range. Save writes all three through mGeneralSettings::SavePrefs, applies a non-zero size to the
 * magnifier and closes.
 */
#include "app/wGeneralSettings.h"

#include "app/MenuBar1.h"
#include "app/mCodeBaseGlv.h"
#include "app/mCodeBaseStd.h"
#include "app/mGeneralSettings.h"

using namespace framework;

void wGeneralSettings::Layout() {
  // The settings window carries the shared menu bar the accessor made once.
  MenuBar(MenuBar1());
  Title("Settings");
  Width(522);
  Height(270);
  MinWidth(64);
  MinHeight(64);
  MaxWidth(32000);
  MaxHeight(32000);
  Frame(8);
  CloseButton(true);
  Resizeable(false);
  MaximizeButton(false);
  MinimizeButton(false);
  Visible(true);
}

void wGeneralSettings::CreateControls() {
  btnSave = AddControl<PushButton>(410, 230, 80, 20);
  btnSave->Caption("Save");
  btnSave->Default(true);
  btnSave->TabIndex(1);
  btnSave->Action = [this] { btnSave_Action(); };

  btnCancel = AddControl<PushButton>(318, 230, 80, 20);
  btnCancel->Caption("Cancel");
  btnCancel->Default(false);
  btnCancel->Cancel(false);
  btnCancel->TabIndex(0);
  btnCancel->Action = [this] { btnCancel_Action(); };

  sttMag = AddControl<StaticText>(30, 134, 173, 20);
  sttMag->Text("Default Magnification Size");
  sttMag->TextAlign(0);
  sttMag->TextColor(RGB(0, 0, 0));
  sttMag->Multiline(false);
  sttMag->TabIndex(2);

  edtMagnifySize = AddControl<EditField>(215, 133, 56, 21);
  edtMagnifySize->Text("");
  edtMagnifySize->Alignment(0);
  edtMagnifySize->Mask("###");
  edtMagnifySize->LimitText(3);
  edtMagnifySize->ReadOnly(false);
  edtMagnifySize->Password(false);
  edtMagnifySize->TabIndex(3);
  edtMagnifySize->LostFocus = [this] { edtMagnifySize_LostFocus(); };

  chkUpdateStartup = AddControl<CheckBox>(30, 198, 211, 20);
  chkUpdateStartup->Caption("Check for Updates at Startup");
  chkUpdateStartup->Value(false);
  chkUpdateStartup->TabIndex(4);

  chkControlPanel = AddControl<CheckBox>(30, 166, 211, 20);
  chkControlPanel->Caption("Show Control Panel");
  chkControlPanel->Value(false);
  chkControlPanel->TabIndex(5);
}

void wGeneralSettings::Event_Open() {
  Left(40);
  Top(70);
  edtMagnifySize->Text(mGeneralSettings::pZoomSize);
  // Only text equal to "TRUE" checks a box; any other stored text, such as "FALSE", leaves it
  // unchecked.
  chkUpdateStartup->Value(TextEquals(mGeneralSettings::pUpdateAtStartup, "TRUE"));
  chkControlPanel->Value(TextEquals(mGeneralSettings::pControlPanel, "TRUE"));
}

void wGeneralSettings::edtMagnifySize_LostFocus() {
  const double v = Val(edtMagnifySize->Text());
  // Example: 150 or 900 brings the warning and puts back 300, the same default LoadPrefs assigns;
  // 250 stays as typed.
  if (v < 200 || v > 800) {
    mCodeBaseStd::sDisplayWarningMessage("The Size Must be between 200 and 800 Pixels ...");
    edtMagnifySize->Text("300");
  }
}

void wGeneralSettings::btnSave_Action() {
  // The boxes are stored as the texts TRUE and FALSE, which start-up and Event_Open compare
  // against.
  const String update = chkUpdateStartup->Value() ? "TRUE" : "FALSE";
  const String panel = chkControlPanel->Value() ? "TRUE" : "FALSE";
  mGeneralSettings::SavePrefs(edtMagnifySize->Text(), update, panel);
  // Save checks no range: only leaving the field does. A size of 0 means not set.
  if (Val(mGeneralSettings::pZoomSize) != 0)
    mCodeBaseGlv::pZoomSize = ToInt32(Val(mGeneralSettings::pZoomSize));
  Close();
}

// Cancel skips SavePrefs, so edits made since Event_Open are dropped and the next open shows the
// stored values.
void wGeneralSettings::btnCancel_Action() { Close(); }
