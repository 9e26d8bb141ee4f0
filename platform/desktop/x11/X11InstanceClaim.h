#pragma once

#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Resource.h"

#include <memory>
#include <string>

namespace desktop {

// The program runs once per X session and user. The running one owns an X selection named for the user
// (see InstanceSelectionName) with a window of its desktop connection; the server gives the selection up
// when that connection ends, however it ends, so a crash leaves nothing stale behind and the next start
// takes it over. The selection is per display, not per screen: one session, one instance.
class X11InstanceClaim {
 public:
  // Takes the selection for the user running this process; answers null when another client holds it
  // (an instance of the program already runs in this session). The claim lasts as long as the object
  // or the connection, whichever ends first. Throws std::runtime_error when the connection is broken.
  static std::unique_ptr<X11InstanceClaim> Take(const std::shared_ptr<X11Connection>& connection);

  xcb_window_t window() const { return window_; }

 private:
  explicit X11InstanceClaim(X11Window window) : window_(std::move(window)) {}

  X11Window window_;
};

// The selection's name for a user id: "_ORBILUX_INSTANCE_U1000". By user id rather than name, which
// two accounts may share across machines that show on one display.
std::string InstanceSelectionName(unsigned userId);

}  // namespace desktop
