/*
 * Drives and inspects an X server from outside through one xcb connection: pointer and key input
 * faked with the XTEST extension, screen regions read back as QImages, root's children listed with
 * name, geometry and map state, the root background replaced, plain windows made, and key grabs
 * probed. Each input method ends with Sync, so the server has handled the events before the caller
 * looks at the screen or the program. Events read from the connection but not consumed go into
 * pending_. Later TakeButtonPresses calls can still find them there, and the destructor frees
 * them. The probe_ window is made on first use by GrabbedElsewhere and kept.
 */
#include "tests/e2e/XSession.h"

#include <xcb/xcb_keysyms.h>
#include <xcb/xproto.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

// xcb hands out replies allocated with malloc, so they must be released with std::free, not
// delete.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Wrap(T* p) {
  return Reply<T>(p, &std::free);
}

// Reads at most 1024 32-bit units (4096 bytes) of the property, of any type. Gives an empty string
// when the request fails or the property is absent or empty.
std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t atom) {
  auto reply = Wrap(xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
  if (!reply || reply->value_len == 0) return "";
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  // Interns the atom, creating it if the server lacks it. Gives XCB_ATOM_NONE only when the
  // request fails.
  auto reply = Wrap(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace

XSession::XSession() {
  connection_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot connect to the X server");
  // Only the first screen of the display is used.
  screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
}

XSession::~XSession() {
  for (auto* e : pending_) std::free(e);
  xcb_disconnect(connection_);
}

// A round trip: once the input-focus reply is back, the server has processed every request sent
// before it.
void XSession::Sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

void XSession::MoveTo(int x, int y) {
  // With the root window given and detail 0, the coordinates are absolute positions on the root.
  xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(), static_cast<int16_t>(x),
                      static_cast<int16_t>(y), 0);
  Sync();
}

void XSession::Press(int button) {
  xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, static_cast<uint8_t>(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  Sync();
}

void XSession::Release(int button) {
  xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, static_cast<uint8_t>(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  Sync();
}

void XSession::Click(int button) {
  Press(button);
  Release(button);
}

// Builds and frees a keysym table on each call. Answers the first keycode bound to the keysym, or
// 0 when no key produces it.
uint8_t XSession::KeycodeFor(uint32_t keysym) {
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
  const uint8_t code = codes ? codes[0] : 0;
  std::free(codes);
  xcb_key_symbols_free(symbols);
  return code;
}

// All keycodes are looked up before the first press. Keys go down in the order given and come up
// in reverse. For example, {Shift_L, Control_L, s} releases s, then Control, then Shift, as a
// user's fingers would.
void XSession::KeyChord(const std::vector<uint32_t>& keysyms) {
  std::vector<uint8_t> codes;
  for (uint32_t sym : keysyms) codes.push_back(KeycodeFor(sym));
  for (uint8_t code : codes) xcb_test_fake_input(connection_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it)
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  Sync();
}

void XSession::TapKey(uint32_t keysym) { KeyChord({keysym}); }

QImage XSession::Screenshot() { return Screenshot(0, 0, Width(), Height()); }

QImage XSession::Screenshot(int x, int y, int w, int h) {
  auto reply = Wrap(xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, Root(), static_cast<int16_t>(x), static_cast<int16_t>(y),
                    static_cast<uint16_t>(w), static_cast<uint16_t>(h), ~0u),
      nullptr));
  // An empty image when the request fails, for instance for a region outside the screen.
  if (!reply) return {};
  // Xvfb at depth 24 hands out 32 bits a pixel, BGRX in memory: Qt's RGB32.
  QImage image(xcb_get_image_data(reply.get()), w, h, w * 4, QImage::Format_RGB32);
  // The QImage above only points into the reply's buffer, which is freed on return; the copy owns
  // its pixels.
  return image.copy();
}

// The mask drops the top byte, leaving 0xRRGGBB.
uint32_t XSession::PixelAt(int x, int y) { return Screenshot(x, y, 1, 1).pixel(0, 0) & 0xFFFFFF; }

std::vector<XSession::Window> XSession::TopLevelWindows() {
  std::vector<Window> out;
  // The tree reply lists root's children from bottom to top of the stacking order.
  auto tree = Wrap(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, Root()), nullptr));
  if (!tree) return out;
  const xcb_atom_t netName = Atom(connection_, "_NET_WM_NAME");
  xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    const xcb_window_t w = children[i];
    auto attrs = Wrap(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, w), nullptr));
    auto geometry = Wrap(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, w), nullptr));
    // A window destroyed between the tree query and these requests gets no reply and is left out.
    if (!attrs || !geometry) continue;
    std::string name = Property(connection_, w, netName);
    if (name.empty()) name = Property(connection_, w, XCB_ATOM_WM_NAME);
    out.push_back({w, name, geometry->x, geometry->y, geometry->width, geometry->height,
                   attrs->map_state == XCB_MAP_STATE_VIEWABLE});
  }
  return out;
}

void XSession::SetRootPicture(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
  xcb_create_pixmap(connection_, screen_->root_depth, pixmap, Root(), static_cast<uint16_t>(image.width()),
                    static_cast<uint16_t>(image.height()));
  const xcb_gcontext_t gc = xcb_generate_id(connection_);
  // The pixmap and image are both at root depth in 32-bit pixels, so rows go across as they are.
  xcb_create_gc(connection_, gc, pixmap, 0, nullptr);
  // Row by row keeps each request under the server's size limit.
  for (int y = 0; y < image.height(); ++y)
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<uint16_t>(image.width()), 1, 0,
                  static_cast<int16_t>(y), 0, screen_->root_depth, static_cast<uint32_t>(image.bytesPerLine()),
                  image.constScanLine(y));
  // The server keeps its own reference to a background pixmap, so freeing it below leaves the
  // background in place. The clear with zero width and height repaints the whole root with it.
  xcb_change_window_attributes(connection_, Root(), XCB_CW_BACK_PIXMAP, &pixmap);
  xcb_clear_area(connection_, 0, Root(), 0, 0, 0, 0);
  xcb_free_gc(connection_, gc);
  xcb_free_pixmap(connection_, pixmap);
  Sync();
}

xcb_window_t XSession::CreatePlainWindow(int x, int y, int w, int h, uint32_t colour) {
  const xcb_window_t window = xcb_generate_id(connection_);
  // Values must follow the mask bits' order: background pixel, override-redirect on (a window
  // manager then leaves the window unframed, exactly at x, y), and the events wanted.
  const uint32_t values[] = {colour, 1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, Root(), static_cast<int16_t>(x), static_cast<int16_t>(y),
                    static_cast<uint16_t>(w), static_cast<uint16_t>(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  xcb_map_window(connection_, window);
  Sync();
  return window;
}

std::vector<std::pair<int, int>> XSession::TakeButtonPresses(xcb_window_t window) {
  std::vector<std::pair<int, int>> presses;
  while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) pending_.push_back(e);
  std::vector<xcb_generic_event_t*> keep;
  for (auto* e : pending_) {
    // The mask clears the bit that marks events sent by another client, so those count too.
    if ((e->response_type & 0x7f) == XCB_BUTTON_PRESS) {
      auto* press = reinterpret_cast<xcb_button_press_event_t*>(e);
      if (press->event == window) {
        presses.emplace_back(press->root_x, press->root_y);
        std::free(e);
        continue;
      }
    }
    keep.push_back(e);
  }
  pending_ = keep;
  return presses;
}

bool XSession::GrabbedElsewhere(const std::vector<uint32_t>& keysyms) {
  // A mapped 1 x 1 window just off the screen; input focus can only go to a viewable window.
  if (!probe_) {
    probe_ = xcb_generate_id(connection_);
    const uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, probe_, Root(), -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                      values);
    xcb_map_window(connection_, probe_);
  }
  // The chord goes to the focused probe unless another client holds a passive grab on it. In that
  // case the server delivers the presses to the grabber and the last key never arrives here.
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, probe_, XCB_CURRENT_TIME);
  KeyChord(keysyms);
  const uint8_t last = KeycodeFor(keysyms.back());
  bool arrived = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (!arrived && std::chrono::steady_clock::now() < deadline) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
      const auto* key = reinterpret_cast<xcb_key_press_event_t*>(e);
      if ((e->response_type & 0x7f) == XCB_KEY_PRESS && key->event == probe_ && key->detail == last) arrived = true;
      // Key events are dropped, the modifiers' presses included; any other event is kept in
      // pending_ for TakeButtonPresses.
      if ((e->response_type & 0x7f) == XCB_KEY_PRESS) std::free(e);
      else pending_.push_back(e);
    }
    if (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Focus goes back to following the pointer, so later typing reaches the program's windows.
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
  Sync();
  return !arrived;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One last look after the deadline, so a condition that became true during the final 20 ms sleep
  // still counts. A zero timeout gives exactly this one look.
  return condition();
}

}  // namespace e2e
