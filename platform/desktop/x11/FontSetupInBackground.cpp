#include "platform/desktop/x11/FontSetupInBackground.h"

#include <fontconfig/fontconfig.h>

namespace desktop {

FontSetupInBackground::FontSetupInBackground() : read_(std::async(std::launch::async, [] { FcInit(); })) {}

}  // namespace desktop
