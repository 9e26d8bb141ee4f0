#include "app/Orbilux.h"

#include "app/MyCocoaMenuItemMBS.h"
#include "app/mCodeBaseGlv.h"
#include "app/mCodeBaseStd.h"
#include "app/mGeneralSettings.h"
#include "app/mProgramInfo.h"
#include "app/mScreenSettings.h"
#include "app/wMain.h"
#include "overlays/MyCarbonMonitorEventsMBS.h"
#include "overlays/mCodeBaseStdOverlays.h"
#include "platform/framework/MessageDialog.h"
#include "platform/framework/Picture.h"
#include "platform/framework/Text.h"
#include "platform/kit/NSMenuMBS.h"
#include "platform/kit/NSStatusItemMBS.h"
#include "update/cAutoUpdate.h"

using namespace framework;

Orbilux::Orbilux() : pMouseOverlayEnabled(false), pZoomStatus(false), pShowCP(false) {}

Orbilux::~Orbilux() = default;

void Orbilux::Event_Open() { sStartup(); }

bool Orbilux::Event_UnhandledException(RuntimeException&) {
  MsgBox("Error: 1999" + EndOfLine + "An Unhandled Exception Occurred ...");
  return false;
}

void Orbilux::sStartup() {
  mCodeBaseStd::sGetMainScreenResolution();
  mProgramInfo::SetConstants();
  mGeneralSettings::LoadPrefs();
  mScreenSettings::LoadPrefs();

  // Until the mouse monitor reports, the remembered position is 40 pixels left of and 140 above the
  // main screen's centre.
  pMouseX = ToInt32(static_cast<double>(mCodeBaseGlv::pMainScreenWidth) / 2.0 - 40.0);
  pMouseY = ToInt32(static_cast<double>(mCodeBaseGlv::pMainScreenHeight) / 2.0 - 140.0);

  sSetupStatusMenu();

  mCodeBaseStd::sSetupHotKeys();

  // The monitor reports from now on; whether the desktop could start it is not asked.
  mEvents = New<MyCarbonMonitorEventsMBS>();
  mEvents->Listen();

  // The stored size is used as it stands, without a range check; 0 means not set.
  if (Val(mGeneralSettings::pZoomSize) != 0)
    mCodeBaseGlv::pZoomSize = ToInt32(Val(mGeneralSettings::pZoomSize));

  if (TextEquals(mGeneralSettings::pUpdateAtStartup, "TRUE")) CheckForUpdates(false);

  if (TextEquals(mGeneralSettings::pControlPanel, "TRUE")) {
    pShowCP = true;
    wMain()->Show();
  }
}

void Orbilux::CheckForUpdates(bool flag) {
  // The checker is let go when the check returns; a download it started keeps it alive on its own.
  Ref<cAutoUpdate> checker = New<cAutoUpdate>();
  checker->sCheckVersion(wMain(), "orbilux", flag);
}

void Orbilux::sSetupStatusMenu() {
  statusItem = New<kit::NSStatusItemMBS>();
  if (statusItem->CreateMenu()) {
    statusItem->Title("Ox");
    statusItem->HighlightMode(true);
    sSetupStatusMenuItems();
  } else {
    mCodeBaseStd::sDisplayWarningMessage("An Error Occurred Creating the Status Menu ...");
    Quit(0);
  }
}

void Orbilux::sSetupStatusMenuItems() {
  auto menu = New<kit::NSMenuMBS>("");
  // The text after each colon names the command's hotkey; it is part of the title, not a key equivalent.
  const auto add = [&](Ref<MyCocoaMenuItemMBS>& property, const String& title, int32_t tag) {
    property = New<MyCocoaMenuItemMBS>();
    property->CreateMenuItem(title, "");
    property->Enabled(true);
    property->tag(tag);
    items.push_back(property);
    menu->addItem(property);
  };
  add(pMouseShow, "Circle Dazuvoz On/Off   :Shift/Ctrl/P", 1);
  add(pZoom, "Magnify On / Off   :Shift/Ctrl/Return", 4);
  add(pSavePic, "Save Magnified Image   :Shift/Ctrl/S", 5);
  add(pCP, "Control Panel Show / Hide", 6);
  add(pAbout, "About Orbilux", 2);
  add(pQuit, "Quit", 3);
  statusItem->Menu(menu);
}

// The checked cast is made once for each registered application object: App() is asked several times at
// every pointer movement, and the object stays the same for the whole run. The object is known again by
// what owns it, never by its address, which a later object may reuse.
Ref<Orbilux> App() {
  static std::weak_ptr<Application> checked;
  const Ref<Application> registered = RegisteredApplication();
  const std::shared_ptr<Application>& object = registered.shared();
  if (object && !checked.owner_before(object) && !object.owner_before(checked))
    return Ref<Orbilux>(std::static_pointer_cast<Orbilux>(object));
  Ref<Orbilux> cast = CheckedCast<Orbilux>(registered);
  if (cast) checked = object;
  return cast;
}
