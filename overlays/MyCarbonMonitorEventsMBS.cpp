#include "overlays/MyCarbonMonitorEventsMBS.h"

#include "app/Orbilux.h"
#include "overlays/mCodeBaseStdOverlays.h"
#include "platform/framework/Text.h"

using framework::ToInt32;

bool MyCarbonMonitorEventsMBS::Event_MouseMoved(float x, float y, int32_t, float, float) {
  App()->pMouseX = ToInt32(x);
  App()->pMouseY = ToInt32(y);
  if (App()->pMouseOverlayEnabled) mCodeBaseStd::sDrawMouseCursor();
  return true;
}

// A drag is a movement with a button held: the ring goes along exactly as it does for a movement.
bool MyCarbonMonitorEventsMBS::Event_MouseDragged(float x, float y, int32_t, float, float, int32_t, int32_t,
                                                  int32_t) {
  App()->pMouseX = ToInt32(x);
  App()->pMouseY = ToInt32(y);
  if (App()->pMouseOverlayEnabled) mCodeBaseStd::sDrawMouseCursor();
  return true;
}

bool MyCarbonMonitorEventsMBS::Event_MouseUp(float, float, int32_t, int32_t, int32_t, int32_t) {
  if (App()->pMouseOverlayEnabled) mCodeBaseStd::sDrawMouseTarget();
  return true;
}
