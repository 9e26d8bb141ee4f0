#include "platform/desktop/x11/X11PointerMonitor.h"

#include <xcb/xinput.h>

namespace desktop {

X11PointerMonitor::X11PointerMonitor(std::shared_ptr<X11Connection> connection,
                                     std::shared_ptr<const X11Screen> screen)
    : connection_(std::move(connection)), screen_(std::move(screen)) {}

bool X11PointerMonitor::start(PointerListener* listener) {
  if (xinputOpcode_ == 0 && !listen()) return false;
  listener_ = listener;
  // The first report is where the pointer is now, not where a listener last heard of it: the program
  // remembers a place of its own until it hears one, and a ring switched on before the mouse moves
  // would show there. The next drain asks the server, as for a motion.
  batch_.noteMotion();
  reported_ = false;
  connection_->serviceSoon();
  return true;
}

void X11PointerMonitor::noteWarp() {
  if (!listener_) return;
  batch_.noteMotion();
  connection_->serviceSoon();
}

bool X11PointerMonitor::listen() {
  xcb_connection_t* c = connection_->get();
  if (!connection_->hasExtension(&xcb_input_id)) return false;
  // A client that announces 2.1 or later gets raw events during other clients' grabs too; 2.0 clients
  // only get them while nobody grabs.
  const auto version =
      connection_->reply(xcb_input_xi_query_version_reply, xcb_input_xi_query_version(c, 2, 2));
  if (!version || version->major_version < 2) return false;

  struct {
    xcb_input_event_mask_t head;
    uint32_t bits;
  } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
         XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
             XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE};
  if (connection_->check(xcb_input_xi_select_events_checked(c, connection_->root(), 1, &mask.head)))
    return false;
  xinputOpcode_ = xcb_get_extension_data(c, &xcb_input_id)->major_opcode;
  readButtonMapping();
  return true;
}

// Raw events name the physical button; a left-handed mapping makes physical 1 the logical right button.
void X11PointerMonitor::readButtonMapping() {
  xcb_connection_t* c = connection_->get();
  const auto reply = connection_->reply(xcb_get_pointer_mapping_reply, xcb_get_pointer_mapping(c));
  buttonMap_.clear();
  if (!reply) return;
  const uint8_t* map = xcb_get_pointer_mapping_map(reply.get());
  buttonMap_.assign(map, map + xcb_get_pointer_mapping_map_length(reply.get()));
}

int X11PointerMonitor::logicalButton(uint32_t physical) const {
  if (physical >= 1 && physical <= buttonMap_.size()) return buttonMap_[physical - 1];
  return static_cast<int>(physical);
}

bool X11PointerMonitor::handleEvent(const xcb_generic_event_t& event) {
  if (xinputOpcode_ == 0) return false;
  const uint8_t type = event.response_type & 0x7f;
  if (type == XCB_MAPPING_NOTIFY) {
    if (reinterpret_cast<const xcb_mapping_notify_event_t&>(event).request == XCB_MAPPING_POINTER) {
      readButtonMapping();
    }
    return false;  // the keyboard side wants its mapping changes too
  }
  if (type != XCB_GE_GENERIC) return false;
  const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
  if (generic.extension != xinputOpcode_) return false;
  switch (generic.event_type) {
    case XCB_INPUT_RAW_MOTION:
      if (!answeredBy(event.full_sequence)) batch_.noteMotion();
      return true;
    case XCB_INPUT_RAW_BUTTON_PRESS:
    case XCB_INPUT_RAW_BUTTON_RELEASE: {
      // Buttons 4 to 7 are wheel steps: the server presses and releases them for the user, who clicked
      // nothing. Only the three real buttons count. Press and release share one layout.
      const int button =
          logicalButton(reinterpret_cast<const xcb_input_raw_button_release_event_t&>(event).detail);
      if (button < 1 || button > 3) return true;
      if (generic.event_type == XCB_INPUT_RAW_BUTTON_PRESS)
        batch_.notePress(button);
      else
        batch_.noteRelease(button);
      return true;
    }
    default:
      return false;
  }
}

// An event carries the number of the last request the server had begun when it sent the event. The
// server handles queued input before each request, and the motion moves the pointer as its raw event
// goes out; so a motion sent before the query began is in the query's answer. At a thousand motions a
// second, one or two often arrive while the answer is awaited, and each would cost another round trip
// that only finds the position already reported.
bool X11PointerMonitor::answeredBy(uint32_t eventSequence) const {
  return queried_ && static_cast<int32_t>(eventSequence - querySequence_) < 0;
}

bool X11PointerMonitor::reportBatch() {
  if (batch_.empty()) return false;
  xcb_connection_t* c = connection_->get();
  const xcb_query_pointer_cookie_t query = xcb_query_pointer(c, connection_->root());
  const auto pointer = connection_->reply(xcb_query_pointer_reply, query);
  // The list kept from the last batch is taken out while this one is reported: a listener that waits for
  // something (a modal dialog) may report the next batch meanwhile, into a list of its own.
  std::vector<PointerBatch::Report> reports = std::move(spareReports_);
  batch_.take(reports);
  queried_ = pointer && listener_;
  querySequence_ = query.sequence;
  if (!pointer || !listener_) return true;
  const double x = screen_->xFromRoot(pointer->root_x);
  const double y = screen_->yFromRoot(pointer->root_y);
  const bool held = (pointer->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3)) != 0;
  for (const PointerBatch::Report& report : reports) {
    // A pointer that moved without raw motion (a warp the desktop could not watch, a grab that confines
    // it to a window) is where a click finds it: the listener hears of the place before the click, so that
    // what it shows for the click is there. A press where the pointer was last reported says nothing new.
    if (report.kind != PointerBatch::Report::Kind::Move) {
      if (!placed_ || x != lastX_ || y != lastY_) reportMove(x, y, held);
      if (report.kind == PointerBatch::Report::Kind::Release) {
        listener_->buttonReleased(x, y, report.button);
        reported_ = false;
      }
      continue;
    }
    // Raw motion also comes when the pointer cannot go further (at the screen's edge) or moves less than a
    // pixel; the same position again is not news.
    if (reported_ && x == lastX_ && y == lastY_ && held == lastHeld_) continue;
    reportMove(x, y, held);
  }
  spareReports_ = std::move(reports);
  return true;
}

void X11PointerMonitor::reportMove(int x, int y, bool held) {
  listener_->pointerMoved(x, y, held);
  reported_ = true;
  placed_ = true;
  lastX_ = x;
  lastY_ = y;
  lastHeld_ = held;
}

}  // namespace desktop
