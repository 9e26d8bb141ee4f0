#include "platform/desktop/x11/X11EventPump.h"

#include "platform/desktop/x11/X11Hotkeys.h"
#include "platform/desktop/x11/X11OverlayRouter.h"
#include "platform/desktop/x11/X11PointerMonitor.h"

namespace desktop {

namespace {
// Rounds of "drain, then report the pointer" before handing control back to the event loop: enough to
// take up what the reports' own round trips queued, few enough that a flood of input cannot starve the
// rest of the program.
constexpr int kRounds = 4;
}  // namespace

X11EventPump::X11EventPump(std::shared_ptr<X11Connection> connection, X11OverlayRouter& overlays,
                           X11PointerMonitor& pointer, X11Hotkeys& hotkeys)
    : connection_(std::move(connection)), overlays_(overlays), pointer_(pointer), hotkeys_(hotkeys) {}

bool X11EventPump::drain() {
  xcb_connection_t* c = connection_->get();
  for (int round = 0; round < kRounds; ++round) {
    // The first round reads the socket; the later ones take what the pointer query's wait queued (what
    // arrives after it wakes the socket notifier again).
    auto next = [&] { return round == 0 ? xcb_poll_for_event(c) : xcb_poll_for_queued_event(c); };
    while (XcbReply<xcb_generic_event_t> event{next()}) dispatch(*event);
    if (!pointer_.reportBatch()) return false;
  }
  return true;
}

void X11EventPump::dispatch(const xcb_generic_event_t& event) {
  // Errors of unchecked requests (a window that went away meanwhile) need nothing from us.
  if (event.response_type == 0) return;
  if (overlays_.deliver(event)) return;
  if (pointer_.handleEvent(event)) return;
  if (hotkeys_.handleEvent(event)) return;
  if ((event.response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
    const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
    if (configure.window == connection_->root()) connection_->setRootSize(configure.width, configure.height);
  }
}

}  // namespace desktop
