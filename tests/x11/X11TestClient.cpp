/*
 * Runs a second X connection through xcb so tests can act as a user and read the screen back. The
 * constructor connects and finds the screen, and most request methods end with sync(), a blocking
 * round trip, so the server has handled their requests before they return. Replies that xcb
 * allocates are wrapped by Own and freed on every path. Button presses sit on the connection until
 * presses() drains them into presses_. PollUntil keeps Qt's event loop turning while a test waits.
 */
#include "tests/x11/X11TestClient.h"

#include <QCoreApplication>

#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace x11_testing {

namespace {
// xcb hands out replies allocated with malloc, so they are released with std::free.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
// Deduces T from the pointer, so callers never spell out the deleter type; a null pointer stays
// null.
template <class T>
Reply<T> Own(T* p) {
  return Reply<T>(p, &std::free);
}
}  // namespace

bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Events are processed before each test, so the condition always sees fresh state and is
    // checked at least once, even with a zero timeout.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    // A short sleep stops the loop from spinning a core while it waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

X11TestClient::X11TestClient() {
  int screenNumber = 0;
  c_ = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c_)) throw std::runtime_error("test client cannot connect");
  auto it = xcb_setup_roots_iterator(xcb_get_setup(c_));
  // xcb_connect reports the screen named in DISPLAY; with ":0.1" screenNumber is 1 and the
  // iterator steps once.
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
  screen_ = it.data;
}

X11TestClient::~X11TestClient() { xcb_disconnect(c_); }

// GetInputFocus is used only to force a round trip; its reply is dropped and freed at the end of
// the statement, and errors are ignored.
void X11TestClient::sync() { Own(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

void X11TestClient::paintRoot(uint32_t rgb) {
  xcb_change_window_attributes(c_, root(), XCB_CW_BACK_PIXEL, &rgb);
  // A width and height of 0 clear to the window's far edges, so the whole root repaints in the new
  // background.
  xcb_clear_area(c_, 0, root(), 0, 0, 0, 0);
  sync();
}

void X11TestClient::setRootPicture(uint32_t rgb) {
  const xcb_pixmap_t pixmap = xcb_generate_id(c_);
  xcb_create_pixmap(c_, screen_->root_depth, pixmap, root(), 16, 16);
  const xcb_gcontext_t gc = xcb_generate_id(c_);
  xcb_create_gc(c_, gc, pixmap, XCB_GC_FOREGROUND, &rgb);
  const xcb_rectangle_t all{0, 0, 16, 16};
  xcb_poly_fill_rectangle(c_, pixmap, gc, 1, &all);
  xcb_free_gc(c_, gc);
  // With only_if_exists 0 the atom is created if absent; 13 is the length of the name.
  auto atom = Own(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, 13, "_XROOTPMAP_ID"), nullptr));
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root(), atom->atom, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
  xcb_change_window_attributes(c_, root(), XCB_CW_BACK_PIXMAP, &pixmap);
  xcb_clear_area(c_, 0, root(), 0, 0, 0, 0);
  sync();
}

xcb_window_t X11TestClient::createWindow(int x, int y, int width, int height, uint32_t rgb) {
  const xcb_window_t window = xcb_generate_id(c_);
  // The values must follow the mask's bit order: background pixel, override-redirect, event mask.
  // Override-redirect set to 1 keeps window managers from taking the window over.
  const uint32_t values[] = {rgb, 1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, root(), static_cast<int16_t>(x),
                    static_cast<int16_t>(y), static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  xcb_map_window(c_, window);
  sync();
  return window;
}

void X11TestClient::readEvents() {
  while (auto event = Own(xcb_poll_for_event(c_))) {
    // The top bit marks events sent with SendEvent; masking it counts those presses too.
    if ((event->response_type & 0x7f) != XCB_BUTTON_PRESS) continue;
    const auto* press = reinterpret_cast<xcb_button_press_event_t*>(event.get());
    // event is the window that received the press, and detail is the button number.
    presses_.push_back({press->event, press->root_x, press->root_y, press->detail});
  }
}

const std::vector<X11TestClient::Press>& X11TestClient::presses() {
  readEvents();
  return presses_;
}

void X11TestClient::moveTo(int x, int y) {
  // Detail 0 makes the motion absolute, in root coordinates.
  xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), static_cast<int16_t>(x),
                      static_cast<int16_t>(y), XCB_NONE);
  sync();
}

void X11TestClient::button(int number, bool down) {
  xcb_test_fake_input(c_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<uint8_t>(number),
                      XCB_CURRENT_TIME, XCB_NONE, 0, 0, XCB_NONE);
  sync();
}

void X11TestClient::key(uint32_t keysym, bool down) {
  xcb_test_fake_input(c_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycodeOf(keysym), XCB_CURRENT_TIME,
                      XCB_NONE, 0, 0, XCB_NONE);
  sync();
}

void X11TestClient::tap(uint32_t keysym) {
  key(keysym, true);
  key(keysym, false);
}

xcb_keycode_t X11TestClient::keycodeOf(uint32_t keysym) {
  // A fresh symbol table is built on each call, so a mapping changed since the last call is seen.
  std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(xcb_key_symbols_alloc(c_),
                                                                              &xcb_key_symbols_free);
  auto codes = Own(xcb_key_symbols_get_keycode(symbols.get(), keysym));
  // The keycode list ends with XCB_NO_SYMBOL, so an empty list or a null reply throws; only the
  // first keycode is used.
  if (!codes || codes.get()[0] == XCB_NO_SYMBOL) throw std::runtime_error("no key for keysym");
  return codes.get()[0];
}

uint16_t X11TestClient::modifierMaskOf(uint32_t keysym) {
  const xcb_keycode_t keycode = keycodeOf(keysym);
  auto reply = Own(xcb_get_modifier_mapping_reply(c_, xcb_get_modifier_mapping(c_), nullptr));
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
  // The mapping holds eight rows (Shift, Lock, Control, Mod1 to Mod5), each with
  // keycodes_per_modifier slots. A key in the Control row, row 2, gives the mask 1 << 2 = 4.
  for (int modifier = 0; modifier < 8; ++modifier)
    for (int i = 0; i < reply->keycodes_per_modifier; ++i)
      if (codes[modifier * reply->keycodes_per_modifier + i] == keycode)
        return static_cast<uint16_t>(1u << modifier);
  return 0;
}

QImage X11TestClient::screenshot(int x, int y, int width, int height) {
  auto reply = Own(xcb_get_image_reply(
      c_,
      xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), static_cast<int16_t>(x), static_cast<int16_t>(y),
                    static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
      nullptr));
  if (!reply) throw std::runtime_error("GetImage failed");
  QImage image(width, height, QImage::Format_ARGB32);
  const uint8_t* data = xcb_get_image_data(reply.get());
  for (int row = 0; row < height; ++row) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(row));
    // Each row is read as width packed 32-bit pixels, width * 4 bytes per row.
    std::memcpy(line, data + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
    // The top byte is forced to 0xff so every pixel is opaque.
    for (int col = 0; col < width; ++col) line[col] |= 0xff000000u;
  }
  return image;
}

std::vector<xcb_window_t> X11TestClient::windowsOfClass(const char* instance) {
  std::vector<xcb_window_t> found;
  auto tree = Own(xcb_query_tree_reply(c_, xcb_query_tree(c_, root()), nullptr));
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    // The length is counted in 32-bit units, so up to 256 bytes are read. Only direct children of
    // the root are examined.
    auto property = Own(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr));
    if (!property || xcb_get_property_value_length(property.get()) == 0) continue;
    const char* value = static_cast<const char*>(xcb_get_property_value(property.get()));
    // WM_CLASS holds the instance name, then a NUL, then the class. strncmp stops at the first
    // NUL, so only an exact instance name matches, not a prefix.
    if (std::strncmp(value, instance, static_cast<size_t>(xcb_get_property_value_length(property.get()))) ==
        0)
      found.push_back(children[i]);
  }
  return found;
}

}  // namespace x11_testing
