#pragma once

#include "platform/desktop/x11/FontSetupInBackground.h"

#include <thread>

namespace desktop {

// Once Qt is up, fills Qt's font database and finds the fonts that stand in for the application font's
// missing characters, on a thread of its own, once fontconfig's configuration is read: while the main
// thread waits for the session bus (the status item asks it whether a tray is there), instead of at the
// control panel's first text. Both are kept for the whole process, whichever thread fills them, under
// Qt's own lock. The thread is joined when this object goes, which must be before Qt does.
class FontDatabaseInBackground {
 public:
  explicit FontDatabaseInBackground(const FontSetupInBackground& fontconfig);
  ~FontDatabaseInBackground();
  FontDatabaseInBackground(const FontDatabaseInBackground&) = delete;
  FontDatabaseInBackground& operator=(const FontDatabaseInBackground&) = delete;

 private:
  std::thread thread_;
};

}  // namespace desktop
