/*
 * Routes each event of the desktop's own xcb connection to exactly one handler: errors to the
 * connection, overlay input to its overlay, then the pointer monitor, hotkeys, screen layout and
 * XFixes selection notices, in that order, the first to claim it ending the search. drain empties
 * xcb's queue, reading the socket at most once, and answers whether anything was done.
 */
#include "platform/desktop/x11/X11EventPump.h"

#include "platform/desktop/x11/X11Hotkeys.h"
#include "platform/desktop/x11/X11Overlay.h"
#include "platform/desktop/x11/X11OverlayRouter.h"
#include "platform/desktop/x11/X11PointerMonitor.h"
#include "platform/desktop/x11/X11Screen.h"

namespace desktop {

X11EventPump::X11EventPump(std::shared_ptr<X11Connection> connection, X11Screen& screen,
                           X11OverlayRouter& overlays, X11PointerMonitor& pointer, X11Hotkeys& hotkeys)
    : connection_(std::move(connection)),
      screen_(screen),
      overlays_(overlays),
      pointer_(pointer),
      hotkeys_(hotkeys) {}

bool X11EventPump::drain(bool readSocket) {
  xcb_connection_t* c = connection_->get();
  bool handled = false;
  XcbReply<xcb_generic_event_t> event{readSocket ? xcb_poll_for_event(c) : xcb_poll_for_queued_event(c)};
  while (event) {
    dispatch(*event);
    handled = true;
    event.reset(xcb_poll_for_queued_event(c));
  }
  // reportBatch is the left operand so it runs on every pass, and a reported batch counts as work
  // even when no event came.
  return pointer_.reportBatch() || handled;
}

void X11EventPump::dispatch(const xcb_generic_event_t& event) {
  // A response type of zero is an error arriving in the event stream.
  if (event.response_type == 0) {
    connection_->reportError(reinterpret_cast<const xcb_generic_error_t&>(event));
    return;
  }
  // An overlay's pointer event names its modifiers by the keyboard's own modifier mapping, which is read
  // only when one comes.
  if (X11Overlay* overlay = overlays_.overlayFor(event)) {
    overlay->handleEvent(event, hotkeys_.modifierMasks());
    return;
  }
  if (pointer_.handleEvent(event)) return;
  if (hotkeys_.handleEvent(event)) return;
  if (screen_.handleEvent(event)) return;
  // The top bit marks an event sent with SendEvent; masking it lets such copies match as well.
  const uint8_t type = event.response_type & 0x7f;
  // A first code of zero means setSelectionHandler was never called, so no XFixes event is
  // expected.
  if (xfixesFirstEvent_ != 0 && type == xfixesFirstEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
    if (selectionChanged_)
      selectionChanged_(reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event));
  }
}

}  // namespace desktop
