/*
 * Hotkey listener that toggles the dazuvoz ring on id 2.
 */
#include "overlays/myDazuvoz.h"

#include "overlays/mCodeBaseStdOverlays.h"

bool myDazuvoz::Event_HotKeyPressed(int32_t, int32_t id) {
  if (id != 2) return false;
  mCodeBaseStd::sMouseDazuvozShow();
  return true;
}
