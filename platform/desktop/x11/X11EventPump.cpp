#include "platform/desktop/x11/X11EventPump.h"

#include "platform/desktop/x11/X11Hotkeys.h"
#include "platform/desktop/x11/X11OverlayRouter.h"
#include "platform/desktop/x11/X11PointerMonitor.h"

namespace desktop {

X11EventPump::X11EventPump(std::shared_ptr<X11Connection> connection, X11OverlayRouter& overlays,
                           X11PointerMonitor& pointer, X11Hotkeys& hotkeys)
    : connection_(std::move(connection)), overlays_(overlays), pointer_(pointer), hotkeys_(hotkeys) {}

bool X11EventPump::drain() {
  xcb_connection_t* c = connection_->get();
  bool handled = false;
  while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
    dispatch(*event);
    handled = true;
  }
  return pointer_.reportBatch() || handled;
}

void X11EventPump::dispatch(const xcb_generic_event_t& event) {
  // Errors of unchecked requests (a window that went away meanwhile) need nothing from us.
  if (event.response_type == 0) return;
  if (overlays_.deliver(event, hotkeys_.modifierMasks())) return;
  if (pointer_.handleEvent(event)) return;
  if (hotkeys_.handleEvent(event)) return;
  if ((event.response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
    const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
    if (configure.window == connection_->root()) connection_->setRootSize(configure.width, configure.height);
  }
}

}  // namespace desktop
