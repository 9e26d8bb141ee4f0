/*
 * Hotkey listener that toggles the magnifier on id 1.
 */
#include "overlays/myZoomHotkey.h"

#include "overlays/mCodeBaseStdOverlays.h"

bool myZoomHotkey::Event_HotKeyPressed(int32_t, int32_t id) {
  if (id != 1) return false;
  mCodeBaseStd::sZoomSetup();
  return true;
}
