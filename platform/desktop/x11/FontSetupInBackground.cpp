#include "platform/desktop/x11/FontSetupInBackground.h"

#include <system_error>

#include <fontconfig/fontconfig.h>

namespace desktop {

FontSetupInBackground::FontSetupInBackground() {
  if (!kWorkInBackground) return;
  // Without a thread to spare, Qt reads the configuration itself, as it always could.
  try {
    read_ = std::async(std::launch::async, [] { FcInit(); }).share();
  } catch (const std::system_error&) {
  }
}

}  // namespace desktop
