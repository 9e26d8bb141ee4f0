/*
 * Hotkey listener that saves the magnified picture on id 3.
 */
#include "overlays/mySaveHotkey.h"

#include "overlays/mCodeBaseStdOverlays.h"

bool mySaveHotkey::Event_HotKeyPressed(int32_t, int32_t id) {
  if (id != 3) return false;
  mCodeBaseStd::sSavePicture();
  return true;
}
