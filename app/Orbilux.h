#pragma once

#include "platform/framework/Application.h"
#include "platform/framework/Ref.h"

#include <cstdint>
#include <vector>

namespace framework {
class Picture;
}
namespace kit {
class CarbonHotKeyMBS;
class NSStatusItemMBS;
class NSMenuItemMBS;
}  // namespace kit
class cZevMouseOverlay;
class MagnifyOverlay;
class MyCarbonMonitorEventsMBS;
class MyCocoaMenuItemMBS;
class myZoomHotkey;
class myDazuvoz;
class mySaveHotkey;

// The application object: exactly one for the whole run, reached everywhere through App(). It holds the
// state that the shell and the overlays share.
class Orbilux : public framework::Application {
 public:
  Orbilux();
  ~Orbilux() override;

  void Event_Open() override;
  bool Event_UnhandledException(framework::RuntimeException& error) override;

  framework::Ref<cZevMouseOverlay> pMouseOverlay;
  bool pMouseOverlayEnabled;
  int32_t pMouseX = 0;
  int32_t pMouseY = 0;
  framework::Ref<MyCocoaMenuItemMBS> pMouseShow;
  framework::Ref<kit::NSStatusItemMBS> statusItem;
  std::vector<framework::Ref<kit::NSMenuItemMBS>> items;
  framework::Ref<MyCocoaMenuItemMBS> pAbout;
  framework::Ref<MyCocoaMenuItemMBS> pQuit;
  framework::Ref<MyCocoaMenuItemMBS> pZoom;
  framework::Ref<MagnifyOverlay> myMagnifyOverlay;
  framework::Ref<MyCarbonMonitorEventsMBS> mEvents;
  framework::Ref<myZoomHotkey> MyEvents1;
  framework::Ref<myDazuvoz> MyEvents2;
  framework::Ref<kit::CarbonHotKeyMBS> pHotkey;
  framework::Ref<kit::CarbonHotKeyMBS> pHotkey2;
  bool pZoomStatus;
  framework::Ref<framework::Picture> pPicture;
  framework::Ref<MyCocoaMenuItemMBS> pSavePic;
  framework::Ref<kit::CarbonHotKeyMBS> pHotKey3;
  framework::Ref<mySaveHotkey> MyEvents3;
  framework::Ref<MyCocoaMenuItemMBS> pCP;
  bool pShowCP;

 private:
  void sStartup();
  // One update check with the control panel as the parent of its dialogs; flag False reports only a
  // newer version.
  void CheckForUpdates(bool flag);
  void sSetupStatusMenu();
  void sSetupStatusMenuItems();
};

// The application object, through the framework's checked cast.
framework::Ref<Orbilux> App();
