#include "platform/desktop/x11/FontSetupInBackground.h"

#include <fontconfig/fontconfig.h>

namespace desktop {

FontSetupInBackground::FontSetupInBackground() : thread_([] { FcInit(); }) {}

FontSetupInBackground::~FontSetupInBackground() { thread_.join(); }

}  // namespace desktop
