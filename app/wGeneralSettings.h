#pragma once

#include "platform/framework/CheckBox.h"
#include "platform/framework/EditField.h"
#include "platform/framework/PushButton.h"
#include "platform/framework/StaticText.h"
#include "platform/framework/Window.h"

// The settings window: the default magnifier size and the two start-up choices, saved to the general
// settings file.
class wGeneralSettings : public framework::Window {
 public:
  void Layout() override;
  void CreateControls() override;
  void btnSave_Action();
  void btnCancel_Action();
  void edtMagnifySize_LostFocus();
  void Event_Open() override;

  framework::Ref<framework::PushButton> btnSave;
  framework::Ref<framework::PushButton> btnCancel;
  framework::Ref<framework::StaticText> sttMag;
  framework::Ref<framework::EditField> edtMagnifySize;
  framework::Ref<framework::CheckBox> chkUpdateStartup;
  framework::Ref<framework::CheckBox> chkControlPanel;
};

// The open settings window, or a new one, built and shown.
inline const framework::SingleInstance<class wGeneralSettings> wGeneralSettings;
