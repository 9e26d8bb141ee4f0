#include "app/MyCocoaMenuItemMBS.h"

#include "app/mCodeBaseStd.h"
#include "app/wAbout.h"
#include "overlays/mCodeBaseStdOverlays.h"
#include "platform/framework/Application.h"

void MyCocoaMenuItemMBS::Event_Action() {
  // Tags follow the commands, not the menu order; a tag of no command does nothing.
  if (tag() == 1) {
    mCodeBaseStd::sMouseDazuvozShow();
  } else if (tag() == 2) {
    wAbout->Show();
  } else if (tag() == 3) {
    framework::Quit(0);
  } else if (tag() == 4) {
    mCodeBaseStd::sZoomSetup();
  } else if (tag() == 5) {
    mCodeBaseStd::sSavePicture();
  } else if (tag() == 6) {
    mCodeBaseStd::sControlPanel();
  }
}
