#pragma once

#include "platform/desktop/x11/KeyModifiers.h"

#include <xcb/xcb.h>

#include <unordered_map>

namespace desktop {

class X11Overlay;

// Finds the overlay that an X event belongs to. Overlays sign in when their window exists and out when it
// goes, so an event for a window that was closed meanwhile reaches nobody.
class X11OverlayRouter {
 public:
  void add(xcb_window_t window, X11Overlay* overlay) { overlays_[window] = overlay; }
  void remove(xcb_window_t window) { overlays_.erase(window); }
  // The overlay a pointer event belongs to, or none.
  X11Overlay* overlayFor(const xcb_generic_event_t& event) const;
  // Puts up every overlay's waiting picture.
  void commitAll();
  // Every overlay becomes what it would be if made now, with or without a compositing manager.
  void setComposited(bool composited);

 private:
  std::unordered_map<xcb_window_t, X11Overlay*> overlays_;
};

}  // namespace desktop
