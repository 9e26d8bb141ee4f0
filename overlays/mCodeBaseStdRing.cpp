#include "overlays/mCodeBaseStdOverlays.h"

#include "app/Orbilux.h"
#include "overlays/MagnifyOverlay.h"
#include "overlays/cZevMouseOverlay.h"
#include "platform/framework/Color.h"

using namespace framework;

namespace mCodeBaseStd {
namespace {

// Where the dazuvoz's tip lies in the ring window.
constexpr int32_t kTipX = 30;
constexpr int32_t kTipY = 28;

}  // namespace

void sMouseDazuvozShow() {
  Ref<Orbilux> app = App();
  if (app->pMouseOverlayEnabled) {
    app->pMouseOverlayEnabled = false;
    app->pMouseOverlay->Close();
    return;
  }
  if (app->pZoomStatus) {
    app->pZoomStatus = false;
    app->myMagnifyOverlay->Close();
  }
  app->pMouseOverlayEnabled = true;
  app->pMouseOverlay = New<cZevMouseOverlay>();
  Ref<cZevMouseOverlay> ring = app->pMouseOverlay;
  // The ring first shows where every later placement puts it: around the remembered dazuvoz position
  // (the start-up default until the monitor reports a movement). A place derived from the magnifier's
  // size, as a magnifier window would be placed, would put the 100-pixel ring away from the dazuvoz.
  ring->Init(app->pMouseX - kTipX, app->pMouseY - kTipY, 100, 100, nullptr);
  ring->Moveable = true;
  ring->IgnoreClicks(false);
  ring->sDrawCursor();
  // Only what is drawn from here to the next placement is lighter: a target drawn before the first
  // reported movement.
  ring->ForeColorTransparency(180);
  ring->DrawWindow();
}

// The window is placed again rather than moved: Init puts it at the new place with an empty surface
// and the default drawing state.
void sDrawMouseCursor() {
  Ref<Orbilux> app = App();
  Ref<cZevMouseOverlay> ring = app->pMouseOverlay;
  ring->Init(app->pMouseX - kTipX, app->pMouseY - kTipY, 100, 100, nullptr);
  ring->Moveable = true;
  ring->IgnoreClicks(false);
  ring->sDrawCursor();
  ring->DrawWindow();
}

void sDrawMouseTarget() {
  Ref<cZevMouseOverlay> ring = App()->pMouseOverlay;
  ring->Clear();
  ring->LineWidth(12);
  ring->ForeColor(RGB(0, 0, 100));
  ring->DrawOval(0, 0, 50, 50);
  // A cross-hair about (31, 32) with a 10-pixel gap across its middle.
  ring->LineWidth(1);
  ring->DrawLine(31, 10, 31, 25);
  ring->DrawLine(31, 35, 31, 60);
  ring->DrawLine(10, 32, 25, 32);
  ring->DrawLine(35, 32, 60, 32);
  ring->DrawWindow();
}

}  // namespace mCodeBaseStd
