#pragma once

#include <future>

namespace desktop {

// Reads the font configuration (fontconfig's configuration files and font caches) on a thread of its own
// while Qt starts. Qt would read it on the main thread at the first text the program measures (the
// control panel's menu bar), and the panel would show that much later: a third of the time a bare Qt
// window takes to show. Whichever thread comes first reads it; the other finds it read, or reads a copy
// of its own and drops it, as fontconfig does when two threads ask at once. Waited for when this object
// goes.
class FontSetupInBackground {
 public:
  // Whether the fonts are set up in the background at all. Not under AddressSanitizer: its allocator does
  // not survive a fork made while another thread allocates, and libdbus forks (to start a session bus
  // where there is none) at the status item's tray check, perhaps while this thread works; the child
  // would hang, and the program with it.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kWorkInBackground = false;
#else
  static constexpr bool kWorkInBackground = true;
#endif

  FontSetupInBackground();

 private:
  std::shared_future<void> read_;
};

}  // namespace desktop
