#include "overlays/mCodeBaseStdOverlays.h"

#include "app/Orbilux.h"
#include "app/mCodeBaseStd.h"
#include "overlays/myDazuvoz.h"
#include "overlays/mySaveHotkey.h"
#include "overlays/myZoomHotkey.h"
#include "platform/kit/CarbonHotKeyMBS.h"
#include "platform/kit/OSTypeFromStringMBS.h"
#include "platform/kit/UseMBSCFPlugin.h"

using framework::New;
using framework::Ref;
using kit::CarbonHotKeyMBS;

namespace mCodeBaseStd {
namespace {

// Shift (0x0200) plus Control (0x1000) in the original platform's modifier bits.
constexpr int32_t kShiftControl = 4608;
// Mac virtual key codes.
constexpr int32_t kKeyReturn = 36;
constexpr int32_t kKeyP = 35;
constexpr int32_t kKeyS = 1;

constexpr const char* kNotRegistered = "Key Combination Not Registered ...";

// One row: the hotkey object is kept whether or not the combination was had, and a refusal is told to
// the user before the next row is tried.
void RegisterHotKey(Ref<CarbonHotKeyMBS>& hotkey, int32_t keycode, int32_t id) {
  hotkey = New<CarbonHotKeyMBS>();
  hotkey->AddKey(keycode, kShiftControl, kit::OSTypeFromStringMBS("_a10"), id);
  if (hotkey->LastError() != 0) sDisplayWarningMessage(kNotRegistered);
}

}  // namespace

void sSetupHotKeys() {
  kit::UseMBSCFPlugin();
  Ref<Orbilux> app = App();
  // A keyboard mapping change can take a combination away while the program runs; the user hears of it
  // as of one refused at start-up.
  CarbonHotKeyMBS::SetLostHandler([](int32_t) { sDisplayWarningMessage(kNotRegistered); });

  app->MyEvents1 = New<myZoomHotkey>();
  app->MyEvents1->Listen();
  RegisterHotKey(app->pHotkey, kKeyReturn, 1);

  app->MyEvents2 = New<myDazuvoz>();
  app->MyEvents2->Listen();
  RegisterHotKey(app->pHotkey2, kKeyP, 2);

  app->MyEvents3 = New<mySaveHotkey>();
  app->MyEvents3->Listen();
  RegisterHotKey(app->pHotKey3, kKeyS, 3);
}

}  // namespace mCodeBaseStd
