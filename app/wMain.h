#pragma once

#include "platform/framework/Canvas.h"
#include "platform/framework/Picture.h"
#include "platform/framework/Rectangle.h"
#include "platform/framework/Slider.h"
#include "platform/framework/StaticText.h"
#include "platform/framework/Window.h"

// The control panel: the product picture and the slider that sets the magnifier size while the program
// runs. It takes its saved size and place when it opens and saves them whenever it closes.
class wMain : public framework::Window {
 public:
  void Layout() override;
  void CreateControls() override;
  void slideMagSize_ValueChanged();
  void Event_Open() override;
  void Event_Close() override;
  bool Event_CancelClose() override;

  framework::Ref<framework::Rectangle> Rectangle1;
  framework::Ref<framework::Canvas> Canvas1;
  framework::Ref<framework::Slider> slideMagSize;
  framework::Ref<framework::StaticText> StaticText1;

 protected:
  void sSetupWindow();
  void sGetScreenSettings();
  void sSetScreenSettings();
};

// The open control panel, or a new one, built and shown.
inline const framework::SingleInstance<class wMain> wMain;

// The product picture from the bundle, or nil; read once and kept, a failure tried again next time.
framework::Ref<framework::Picture> ProductLogo();
