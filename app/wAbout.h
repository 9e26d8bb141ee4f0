#pragma once

#include "platform/framework/ImageWell.h"
#include "platform/framework/Picture.h"
#include "platform/framework/PushButton.h"
#include "platform/framework/Separator.h"
#include "platform/framework/StaticText.h"
#include "platform/framework/Window.h"

// The about window: the maker picture, the program's name, sub name and version, a copyright line and
// the support address; it opens the settings window and starts an update check that reports every
// outcome.
class wAbout : public framework::Window {
 public:
  void Layout() override;
  void CreateControls() override;
  void pbPrefs_Action();
  void pbUpdates_Action();
  void Event_Open() override;

  framework::Ref<framework::StaticText> sttProgramName;
  framework::Ref<framework::StaticText> sttVersion;
  framework::Ref<framework::Separator> Separator1;
  framework::Ref<framework::StaticText> sttCopyright;
  framework::Ref<framework::StaticText> sttSupport;
  framework::Ref<framework::ImageWell> ImageWell1;
  framework::Ref<framework::StaticText> sttProgramSubName;
  framework::Ref<framework::PushButton> pbPrefs;
  framework::Ref<framework::PushButton> pbUpdates;
};

// The open about window, or a new one, built and shown.
inline const framework::SingleInstance<class wAbout> wAbout;

// The maker picture from the bundle, or nil; read once and kept, a failure tried again next time.
framework::Ref<framework::Picture> MakerLogo();
