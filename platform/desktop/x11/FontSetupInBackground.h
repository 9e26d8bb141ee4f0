#pragma once

#include <thread>

namespace desktop {

// Reads the font configuration (fontconfig's configuration files and font caches) on a thread of its own
// while Qt starts. Qt would read it on the main thread at the first text the program measures (the status
// item's title, the control panel's menu bar), and the panel would show that much later: a third of the
// time a bare Qt window takes to show. Whichever thread comes first reads it; the other finds it read, or
// reads a copy of its own and drops it, as fontconfig does when two threads ask at once. The thread is
// joined when this object goes.
class FontSetupInBackground {
 public:
  FontSetupInBackground();
  ~FontSetupInBackground();
  FontSetupInBackground(const FontSetupInBackground&) = delete;
  FontSetupInBackground& operator=(const FontSetupInBackground&) = delete;

 private:
  std::thread thread_;
};

}  // namespace desktop
