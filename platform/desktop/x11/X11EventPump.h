#pragma once

#include "platform/desktop/x11/X11Connection.h"

#include <xcb/xfixes.h>

#include <functional>
#include <memory>

namespace desktop {

class X11Hotkeys;
class X11OverlayRouter;
class X11PointerMonitor;
class X11Screen;

// Hands every event of the desktop's connection to the part it belongs to: overlay pointer input,
// raw pointer events, hotkeys, the screen's layout, and selection owners.
class X11EventPump {
 public:
  X11EventPump(std::shared_ptr<X11Connection> connection, X11Screen& screen, X11OverlayRouter& overlays,
               X11PointerMonitor& pointer, X11Hotkeys& hotkeys);

  // Handles every event the connection has, then reports the pointer batch they made; answers whether
  // there was anything (the program may then have sent requests whose writing, or a reply's wait,
  // queued more events: the caller comes back until a pass finds nothing).
  //
  // readSocket reads the socket once for what has arrived; without it only what xcb has already read
  // is handled. Data still in the socket keeps it readable, so the socket notifier comes back for it;
  // only xcb's own queue must be emptied by hand. Reading again until the socket is empty would cost a
  // system call that finds nothing after every batch, at every pointer movement.
  bool drain(bool readSocket);
  // Called with XFixes' selection owner notices (events of XFixes' with this first code).
  void setSelectionHandler(uint8_t xfixesFirstEvent,
                           std::function<void(const xcb_xfixes_selection_notify_event_t&)> handler) {
    xfixesFirstEvent_ = xfixesFirstEvent;
    selectionChanged_ = std::move(handler);
  }

 private:
  void dispatch(const xcb_generic_event_t& event);

  std::shared_ptr<X11Connection> connection_;
  X11Screen& screen_;
  X11OverlayRouter& overlays_;
  X11PointerMonitor& pointer_;
  X11Hotkeys& hotkeys_;
  uint8_t xfixesFirstEvent_ = 0;
  std::function<void(const xcb_xfixes_selection_notify_event_t&)> selectionChanged_;
};

}  // namespace desktop
