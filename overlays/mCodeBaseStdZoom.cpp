/*
 * Switches the magnifier on or off; switching it on closes an open dazuvoz ring and opens an 800 x
 * 800 magnifier centred on the main screen.
 */
#include "overlays/mCodeBaseStdOverlays.h"

#include "app/Orbilux.h"
#include "app/mCodeBaseGlv.h"
#include "overlays/MagnifyOverlay.h"
#include "overlays/cZevMouseOverlay.h"
#include "platform/framework/Text.h"

using namespace framework;

namespace mCodeBaseStd {
namespace {

// The 800 x 800 window centred on the main screen.
int32_t StartLeft() { return ToInt32(mCodeBaseGlv::pMainScreenWidth / 2.0 - 400.0); }
int32_t StartTop() { return ToInt32(mCodeBaseGlv::pMainScreenHeight / 2.0 - 400.0); }

}  // namespace

void sZoomSetup() {
  Ref<Orbilux> app = App();
  if (app->pZoomStatus) {
    app->pZoomStatus = false;
    app->myMagnifyOverlay->Close();
    return;
  }
  if (app->pMouseOverlayEnabled) {
    app->pMouseOverlayEnabled = false;
    app->pMouseOverlay->Close();
  }
  app->pZoomStatus = true;
  app->myMagnifyOverlay = New<MagnifyOverlay>();
  Ref<MagnifyOverlay> magnifier = app->myMagnifyOverlay;
  // Init and Go are given the same place, so the first capture is of the screen beneath the new
  // window; a 1440 x 900 screen gives left 320 and top 50.
  magnifier->Init(StartLeft(), StartTop(), 800, 800, nullptr);
  magnifier->Moveable = true;
  magnifier->IgnoreClicks(false);
  magnifier->Go(StartLeft(), StartTop());
}

}  // namespace mCodeBaseStd
