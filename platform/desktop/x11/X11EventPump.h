#pragma once

#include "platform/desktop/x11/X11Connection.h"

#include <memory>

namespace desktop {

class X11Hotkeys;
class X11OverlayRouter;
class X11PointerMonitor;

// Hands every event of the desktop's connection to the part it belongs to: overlay pointer input,
// raw pointer events, hotkeys, and the root's size.
class X11EventPump {
 public:
  X11EventPump(std::shared_ptr<X11Connection> connection, X11OverlayRouter& overlays,
               X11PointerMonitor& pointer, X11Hotkeys& hotkeys);

  // Handles what the connection has, then the pointer batch it made; answers True when work may be
  // left (the reports made round trips that queued more), so the caller should come back soon.
  bool drain();

 private:
  void dispatch(const xcb_generic_event_t& event);

  std::shared_ptr<X11Connection> connection_;
  X11OverlayRouter& overlays_;
  X11PointerMonitor& pointer_;
  X11Hotkeys& hotkeys_;
};

}  // namespace desktop
