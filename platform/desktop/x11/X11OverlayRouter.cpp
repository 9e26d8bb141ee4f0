#include "platform/desktop/x11/X11OverlayRouter.h"

#include "platform/desktop/x11/X11Overlay.h"

#include <vector>

namespace desktop {

X11Overlay* X11OverlayRouter::overlayFor(const xcb_generic_event_t& event) const {
  xcb_window_t window = XCB_NONE;
  switch (event.response_type & 0x7f) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
      // Press, release and motion share one layout.
      window = reinterpret_cast<const xcb_button_press_event_t&>(event).event;
      break;
    default:
      return nullptr;
  }
  const auto it = overlays_.find(window);
  return it == overlays_.end() ? nullptr : it->second;
}

void X11OverlayRouter::commitAll() {
  for (const auto& [window, overlay] : overlays_) overlay->commit();
}

// Each overlay signs out and in again under its new window as it changes over: the list is taken first.
void X11OverlayRouter::setComposited(bool composited) {
  std::vector<X11Overlay*> overlays;
  overlays.reserve(overlays_.size());
  for (const auto& entry : overlays_) overlays.push_back(entry.second);
  for (X11Overlay* overlay : overlays) overlay->setComposited(composited);
}

}  // namespace desktop
