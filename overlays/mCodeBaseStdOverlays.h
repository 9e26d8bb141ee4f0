#pragma once

// The overlay routines of the program's general module: the dazuvoz ring, the magnifier, saving the
// magnified image and the global hotkeys. The shell's routines of the same module are in app/.
namespace mCodeBaseStd {

// The dazuvoz ring on if it is off, off if it is on; switching it on switches the magnifier off.
void sMouseDazuvozShow();
// Places the ring window at the remembered dazuvoz position and draws the ring. Only while the ring is on.
void sDrawMouseCursor();
// Replaces the ring by the click target where the ring window stands. Only while the ring is on.
void sDrawMouseTarget();

// The magnifier on if it is off, off if it is on; switching it on switches the ring off.
void sZoomSetup();

// Writes the last magnified image as a progressive JPEG named by the date and time on the Desktop.
// Silent whatever happens.
void sSavePicture();

// Registers the three global hotkeys and their listeners; warns once for each refused combination.
void sSetupHotKeys();

}  // namespace mCodeBaseStd
