/*
 * Drives and inspects the X display for the tests over an xcb connection of its own. It sends fake
 * pointer and key input through XTEST, creates, moves and kills windows, and paints the root. It
 * also changes keyboard and modifier mappings, probes key grabs, and reads the window tree,
 * properties and screen pixels. Most actions end with Sync, a round trip that returns only after
 * the server has handled every earlier request, so a test can check the effect at once. Events
 * that reach the connection are drained by ReadEvents into counters and lists, which the accessors
 * read after draining again.
 */
#include "tests/support/XUser.h"

#include "tests/support/PollUntil.h"

#include <X11/keysym.h>
#include <xcb/shape.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>

namespace testing_support {

namespace {

// Wraps a reply that xcb allocated with malloc, so it is freed with free on every return path. A
// null reply gives an empty owner that callers test.
template <class T>
std::unique_ptr<T, decltype(&std::free)> Own(T* p) {
  return {p, &std::free};
}

// Plain narrowing to the 16-bit coordinate and size types that X requests carry. Values outside
// that range wrap modulo 65536.
int16_t Coord(int v) { return static_cast<int16_t>(v); }
uint16_t Size(int v) { return static_cast<uint16_t>(v); }

// Reads up to 1024 32-bit units, 4096 bytes, of any type. Only 8-bit data becomes text; any other
// format, or a missing window or property, gives an empty string.
std::string PropertyText(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom) {
  auto reply = Own(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
  if (!reply || reply->format != 8) return "";
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

// Asks for zero bytes of the value: the reply's type alone tells whether the property exists,
// because it is XCB_NONE when it does not.
bool HasProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom) {
  auto reply = Own(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
  return reply && reply->type != XCB_NONE;
}

// Returns the children in the server's stacking order, bottom first. The list is empty when the
// window no longer exists.
std::vector<xcb_window_t> Children(xcb_connection_t* c, xcb_window_t window) {
  auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
  if (!tree) return {};
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  return {children, children + xcb_query_tree_children_length(tree.get())};
}

}  // namespace

// Connects to the display named by DISPLAY. screenNumber receives that display's default screen,
// and the setup's list of roots is stepped forward to it.
XUser::XUser() {
  int screenNumber = 0;
  c_ = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c_)) {
    xcb_disconnect(c_);
    throw std::runtime_error("XUser: cannot connect to the X display");
  }
  auto it = xcb_setup_roots_iterator(xcb_get_setup(c_));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
  screen_ = it.data;
}

XUser::~XUser() { xcb_disconnect(c_); }

// A GetInputFocus round trip. Its reply arrives only after the server has processed every earlier
// request on this connection, and it is freed at once.
void XUser::Sync() { Own(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

// only_if_exists is 0, so the server creates the atom if it lacks one. XCB_ATOM_NONE comes back
// only when the request fails.
xcb_atom_t XUser::Atom(const char* name) {
  auto reply = Own(xcb_intern_atom_reply(
      c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// MoveTo waits for the server. SendMoveTo only flushes and returns without waiting.
void XUser::MoveTo(int x, int y) {
  SendMoveTo(x, y);
  Sync();
}

void XUser::SendMoveTo(int x, int y) {
  // An XTEST fake motion to root coordinates, delivered as if a device had moved.
  xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(), Coord(x), Coord(y), XCB_NONE);
  xcb_flush(c_);
}

void XUser::WarpTo(int x, int y) {
  xcb_warp_pointer(c_, XCB_NONE, Root(), 0, 0, 0, 0, Coord(x), Coord(y));
  Sync();
}

void XUser::XIWarpTo(int x, int y) {
  // The virtual core pointer is device 2; positions are 16.16 fixed point.
  xcb_input_xi_warp_pointer(c_, XCB_NONE, Root(), 0, 0, 0, 0, x * 65536, y * 65536, 2);
  Sync();
}

// The button number travels in the detail byte. No position is given, so the press happens
// wherever the pointer is.
void XUser::Button(int button, bool down) {
  xcb_test_fake_input(c_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<uint8_t>(button),
                      XCB_CURRENT_TIME, XCB_NONE, 0, 0, XCB_NONE);
  Sync();
}

void XUser::Click(int button) {
  Button(button, true);
  Button(button, false);
}

void XUser::Key(uint32_t keysym, bool down) {
  xcb_test_fake_input(c_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, KeycodeOf(keysym), XCB_CURRENT_TIME,
                      XCB_NONE, 0, 0, XCB_NONE);
  Sync();
}

void XUser::KeyByCode(xcb_keycode_t keycode, bool down) {
  xcb_test_fake_input(c_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                      XCB_NONE);
  Sync();
}

void XUser::TapKey(uint32_t keysym) { KeyChord({keysym}); }

// Every keycode is looked up before any event is sent, so an unknown keysym throws without leaving
// a key held down. Presses go in list order and releases in reverse, so the earlier keys are held
// around the last one. One Sync covers them all.
void XUser::KeyChord(const std::vector<uint32_t>& keysyms) {
  std::vector<xcb_keycode_t> codes;
  for (uint32_t keysym : keysyms) codes.push_back(KeycodeOf(keysym));
  for (xcb_keycode_t code : codes)
    xcb_test_fake_input(c_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, XCB_NONE);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it)
    xcb_test_fake_input(c_, XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, XCB_NONE, 0, 0, XCB_NONE);
  Sync();
}

xcb_keycode_t XUser::KeycodeOf(uint32_t keysym) {
  // A new key symbol table is built on each call, so the lookup sees the mapping as it stands now,
  // including changes made by MapKey.
  std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(xcb_key_symbols_alloc(c_),
                                                                              &xcb_key_symbols_free);
  // xcb returns a list ending with XCB_NO_SYMBOL, and only its first keycode is used.
  auto codes = Own(xcb_key_symbols_get_keycode(symbols.get(), keysym));
  if (!codes || codes.get()[0] == XCB_NO_SYMBOL) throw std::runtime_error("XUser: no key makes the keysym");
  return codes.get()[0];
}

// Returns the bit 1 << index, with indexes running Shift, Lock, Control, Mod1 to Mod5, for the
// first modifier whose keys include the keysym's keycode. It returns 0 when none does. Example:
// Num_Lock mapped to Mod2, index 4, gives 16.
uint16_t XUser::ModifierMaskOf(uint32_t keysym) {
  xcb_keycode_t keycode = 0;
  try {
    keycode = KeycodeOf(keysym);
  } catch (const std::runtime_error&) {
    return 0;  // no key makes it
  }
  auto reply = Own(xcb_get_modifier_mapping_reply(c_, xcb_get_modifier_mapping(c_), nullptr));
  if (!reply) return 0;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
  // The reply is 8 rows, one per modifier in order, each holding keycodes_per_modifier keycodes.
  for (int modifier = 0; modifier < 8; ++modifier)
    for (int i = 0; i < reply->keycodes_per_modifier; ++i)
      if (codes[modifier * reply->keycodes_per_modifier + i] == keycode)
        return static_cast<uint16_t>(1u << modifier);
  return 0;
}

// The server refuses a grab of a combination that another client holds with BadAccess: a sure answer,
// unlike a typed key that does not arrive in time. The attempt runs with the server grabbed, and a grab
// that succeeds is let go before the server is released, so no other client can ever find the
// combination taken by us.
bool XUser::GrabbedElsewhere(const std::vector<uint32_t>& keysyms) {
  // An empty list names no key, so nothing can be taken.
  if (keysyms.empty()) return false;
  uint16_t modifiers = 0;
  // Every keysym except the last counts as a modifier. A keysym that no key makes adds nothing to
  // the mask.
  for (size_t i = 0; i + 1 < keysyms.size(); ++i) modifiers |= ModifierMaskOf(keysyms[i]);
  const xcb_keycode_t key = KeycodeOf(keysyms.back());
  // The key is tried under each mix of the lock modifiers, because to the server a grab with Caps
  // Lock on is a different combination.
  const std::vector<uint16_t> combinations = WithEveryLock(modifiers);

  xcb_grab_server(c_);
  std::vector<xcb_void_cookie_t> cookies;
  for (uint16_t combination : combinations)
    cookies.push_back(
        xcb_grab_key_checked(c_, 1, Root(), combination, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  // held stays true only if every combination failed with BadAccess. Any success, or any other
  // error, means at least one combination is free.
  bool held = true;
  for (size_t i = 0; i < cookies.size(); ++i) {
    // request_check blocks until that request is answered. With the server grabbed, no other
    // client's request can run in between.
    auto error = Own(xcb_request_check(c_, cookies[i]));
    if (!error) xcb_ungrab_key(c_, key, Root(), combinations[i]);
    if (!error || error->error_code != XCB_ACCESS) held = false;
  }
  xcb_ungrab_server(c_);
  Sync();
  return held;
}

// Returns the mask alone and combined with every subset of the locks not already in it, so the
// list doubles for each lock present. Example: mask 4, with Caps Lock at 2, Num Lock at 16 and no
// Scroll Lock, gives 4, 6, 20, 22.
std::vector<uint16_t> XUser::WithEveryLock(uint16_t modifiers) {
  std::vector<uint16_t> combinations{modifiers};
  for (uint16_t lock : {static_cast<uint16_t>(XCB_MOD_MASK_LOCK), ModifierMaskOf(XK_Num_Lock),
                        ModifierMaskOf(XK_Scroll_Lock)}) {
    // A lock that no key makes (mask 0), or one already in the combination, would only repeat
    // entries.
    if (lock == 0 || (modifiers & lock)) continue;
    const size_t count = combinations.size();
    for (size_t i = 0; i < count; ++i) combinations.push_back(static_cast<uint16_t>(combinations[i] | lock));
  }
  return combinations;
}

// Grabs the key on the root for this connection and answers whether the server accepted the grab.
// The grab lasts until it is released or the connection closes.
bool XUser::OccupyKey(uint16_t modifiers, xcb_keycode_t key) {
  return !Own(xcb_request_check(
      c_, xcb_grab_key_checked(c_, 1, Root(), modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
}

// Sync first, so key events the server has sent so far are queued before ReadEvents counts them.
int XUser::KeyPressesReceived() {
  Sync();
  ReadEvents();
  return keyPresses_;
}

void XUser::MapKey(xcb_keycode_t keycode, uint32_t keysym) {
  // Fetches that one keycode's row, to learn how many keysyms each keycode carries.
  auto mapping = Own(xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, keycode, 1), nullptr));
  if (!mapping) throw std::runtime_error("XUser: no keyboard mapping for the key");
  // The key gets the keysym in its first place and no symbol anywhere else, replacing whatever it
  // had before.
  std::vector<xcb_keysym_t> syms(mapping->keysyms_per_keycode, XCB_NO_SYMBOL);
  syms[0] = keysym;
  xcb_change_keyboard_mapping(c_, 1, keycode, mapping->keysyms_per_keycode, syms.data());
  Sync();
}

// Searches from the highest keycode down for one with no keysyms at all, skipping except. It
// returns 0 when none is free or the mapping cannot be read. A key found here can then be given a
// keysym with MapKey.
xcb_keycode_t XUser::SpareKey(xcb_keycode_t except) {
  const xcb_setup_t* setup = xcb_get_setup(c_);
  // Example: keycodes 8 through 255 give a count of 248, which still fits the 8-bit count of the
  // request.
  const int count = setup->max_keycode - setup->min_keycode + 1;
  auto mapping = Own(xcb_get_keyboard_mapping_reply(
      c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<uint8_t>(count)), nullptr));
  if (!mapping) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
  const int per = mapping->keysyms_per_keycode;
  // The keysyms come as count rows of per entries each, row i holding keycode min_keycode + i.
  for (int i = count - 1; i >= 0; --i) {
    const auto keycode = static_cast<xcb_keycode_t>(setup->min_keycode + i);
    const bool empty = std::all_of(syms + i * per, syms + (i + 1) * per,
                                   [](xcb_keysym_t sym) { return sym == XCB_NO_SYMBOL; });
    if (empty && keycode != except) return keycode;
  }
  return 0;
}

XUser::ModifierKeys XUser::ModifierMapping() {
  auto mapping = Own(xcb_get_modifier_mapping_reply(c_, xcb_get_modifier_mapping(c_), nullptr));
  if (!mapping) throw std::runtime_error("XUser: no modifier mapping");
  const int per = mapping->keycodes_per_modifier;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
  // One list per modifier, Shift first through Mod5. The zero entries the server uses as padding
  // are left out.
  ModifierKeys keys(8);
  for (int modifier = 0; modifier < 8; ++modifier)
    for (int i = 0; i < per; ++i)
      if (const xcb_keycode_t code = codes[modifier * per + i])
        keys[static_cast<size_t>(modifier)].push_back(code);
  return keys;
}

// Rebuilds the server's fixed-width table: every row is padded with zero keycodes to the length of
// the longest list, with a minimum of 1. Example: lists of sizes 2, 0 and 1 give a width of 2 and
// 16 entries. Lists past the eighth are ignored. Returns false unless the reply says Success.
bool XUser::SetModifierMapping(const ModifierKeys& keys) {
  size_t per = 1;
  for (const auto& ofOne : keys) per = std::max(per, ofOne.size());
  std::vector<xcb_keycode_t> codes(8 * per, 0);
  for (size_t modifier = 0; modifier < keys.size() && modifier < 8; ++modifier)
    std::copy(keys[modifier].begin(), keys[modifier].end(),
              codes.begin() + static_cast<ptrdiff_t>(modifier * per));
  auto reply = Own(xcb_set_modifier_mapping_reply(
      c_, xcb_set_modifier_mapping(c_, static_cast<uint8_t>(per), codes.data()), nullptr));
  return reply && reply->status == XCB_MAPPING_STATUS_SUCCESS;
}

void XUser::PaintRoot(uint32_t rgb) {
  // _XROOTPMAP_ID is removed here and set by SetRootPicture, so it names a root picture only while
  // one is shown.
  xcb_delete_property(c_, Root(), Atom("_XROOTPMAP_ID"));
  xcb_change_window_attributes(c_, Root(), XCB_CW_BACK_PIXEL, &rgb);
  // A width and height of 0 mean the whole window, so the root is repainted at once with its new
  // background.
  xcb_clear_area(c_, 0, Root(), 0, 0, 0, 0);
  Sync();
}

void XUser::SetRootPicture(const QImage& picture) {
  // RGB32 rows are 32 bits a pixel. They are sent below exactly as they are, at the root's depth.
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  const xcb_pixmap_t pixmap = xcb_generate_id(c_);
  xcb_create_pixmap(c_, screen_->root_depth, pixmap, Root(), Size(image.width()), Size(image.height()));
  const xcb_gcontext_t gc = xcb_generate_id(c_);
  xcb_create_gc(c_, gc, pixmap, 0, nullptr);
  // As many rows a request as the server takes (a PutImage request has 24 bytes besides the pixels).
  const size_t maxBytes = static_cast<size_t>(xcb_get_maximum_request_length(c_)) * 4 - 24;
  // Capped at 1024 rows and never below 1. Example: a maximum request of 65535 units gives 262116
  // bytes; with 1440-pixel rows of 5760 bytes, that is 45 rows a request.
  const int rowsPerRequest = std::max(
      1, static_cast<int>(std::min<size_t>(maxBytes / static_cast<size_t>(image.bytesPerLine()), 1024)));
  for (int y = 0; y < image.height(); y += rowsPerRequest) {
    const int rows = std::min(rowsPerRequest, image.height() - y);
    xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, Size(image.width()), Size(rows), 0, Coord(y), 0,
                  screen_->root_depth, static_cast<uint32_t>(image.bytesPerLine() * rows),
                  image.constScanLine(y));
  }
  // The GC is needed only for the uploads. The pixmap stays alive as the root's background and is
  // remembered in rootPicture_.
  xcb_free_gc(c_, gc);
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, Root(), Atom("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 32, 1,
                      &pixmap);
  xcb_change_window_attributes(c_, Root(), XCB_CW_BACK_PIXMAP, &pixmap);
  xcb_clear_area(c_, 0, Root(), 0, 0, 0, 0);
  // The previous picture is freed only after the root has switched to the new one.
  if (rootPicture_ != XCB_NONE) xcb_free_pixmap(c_, rootPicture_);
  rootPicture_ = pixmap;
  Sync();
}

xcb_window_t XUser::CreateWindow(int x, int y, int width, int height, uint32_t rgb) {
  const xcb_window_t window = xcb_generate_id(c_);
  // X takes the values in the bit order of the mask. They are: the background pixel;
  // override-redirect on, so no window manager frames the window; and button presses, so that
  // ReadEvents records clicks on it.
  const uint32_t values[] = {rgb, 1, XCB_EVENT_MASK_BUTTON_PRESS};
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, Root(), Coord(x), Coord(y), Size(width), Size(height),
                    0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  xcb_map_window(c_, window);
  Sync();
  return window;
}

void XUser::ReadEvents() {
  // Takes only events already queued, without blocking. Each event is freed as the loop moves on.
  while (auto event = Own(xcb_poll_for_event(c_))) {
    // The high bit marks an event that another client sent with SendEvent. Masking it off handles
    // such events like the server's own.
    switch (event->response_type & 0x7f) {
      case XCB_BUTTON_PRESS: {
        const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event.get());
        presses_.push_back({press->event, press->root_x, press->root_y, press->detail});
        break;
      }
      case XCB_KEY_PRESS:
        ++keyPresses_;
        break;
      case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        // Override-redirect windows, including those CreateWindow makes, are left out. Map events
        // arrive only after WatchMaps has selected them.
        if (!map->override_redirect) mapped_.push_back(map->window);
        break;
      }
      default:
        break;  // errors of our own unchecked requests and events nobody here asks about
    }
  }
}

// Drains pending events first, then returns the presses recorded so far, oldest first.
const std::vector<XUser::ButtonPress>& XUser::ButtonPresses() {
  ReadEvents();
  return presses_;
}

// The position is relative to the window's parent, not the root. Returns nothing once the window
// is gone.
std::optional<XUser::Geometry> XUser::GeometryOf(xcb_window_t window) {
  auto geometry = Own(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
  if (!geometry) return std::nullopt;
  return Geometry{geometry->x, geometry->y, geometry->width, geometry->height};
}

void XUser::MoveWindow(xcb_window_t window, int x, int y) {
  const uint32_t values[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
  xcb_configure_window(c_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
  Sync();
}

void XUser::MoveAndResize(xcb_window_t window, int x, int y, int width, int height) {
  const uint32_t values[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(width),
                             static_cast<uint32_t>(height)};
  xcb_configure_window(
      c_, window,
      XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  Sync();
}

void XUser::DestroyWindow(xcb_window_t window) {
  xcb_destroy_window(c_, window);
  Sync();
}

void XUser::KillClient(xcb_window_t window) {
  // The server closes the connection of the client that created the window, and that client's
  // resources go with it.
  xcb_kill_client(c_, window);
  Sync();
}

// owner_events is 0, so pointer events go to the grab window; with confine, the pointer cannot
// leave the window. Any status other than Success, such as another client already holding the
// pointer, gives false.
bool XUser::GrabPointer(xcb_window_t window, bool confine) {
  auto grab = Own(xcb_grab_pointer_reply(
      c_,
      xcb_grab_pointer(c_, 0, window, XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_PRESS,
                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, confine ? window : XCB_NONE, XCB_NONE,
                       XCB_CURRENT_TIME),
      nullptr));
  return grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
}

void XUser::UngrabPointer() {
  xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
  Sync();
}

// Walks up from the focus window through its parents. The answer is true when the given window is
// the focus or one of its ancestors. A focus of None or of the root gives false.
bool XUser::FocusWithin(xcb_window_t window) {
  auto focus = Own(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  if (!focus) return false;
  xcb_window_t at = focus->focus;
  while (at != XCB_NONE && at != Root()) {
    if (at == window) return true;
    auto tree = Own(xcb_query_tree_reply(c_, xcb_query_tree(c_, at), nullptr));
    if (!tree) return false;
    at = tree->parent;
  }
  return false;
}

// Reads at most one 32-bit unit, so a longer list gives its first value. A property in another
// format, or one that is missing or empty, gives nothing.
std::optional<uint32_t> XUser::Property32(xcb_window_t window, xcb_atom_t property) {
  auto reply = Own(xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) return std::nullopt;
  return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

// Checks that a window manager is running and answering. An unmapped 1 by 1 window asks for its
// frame extents, and PollUntil waits, for its default time, until _NET_FRAME_EXTENTS appears on
// it. The window is destroyed either way.
bool XUser::RoundTripWithWindowManager() {
  const xcb_window_t window = xcb_generate_id(c_);
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, Root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
  // Sent to the root with the substructure masks, the route that client messages to a window
  // manager take.
  xcb_send_event(c_, 0, Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  Sync();
  const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
  const bool answered = PollUntil([&] { return Property32(window, extents).has_value(); });
  xcb_destroy_window(c_, window);
  Sync();
  return answered;
}

// The text is written as 8-bit STRING, replacing any old value, and PropertyText can read it back.
void XUser::SetTextProperty(xcb_window_t window, xcb_atom_t property, const std::string& text) {
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(text.size()), text.data());
  Sync();
}

// Counts the rectangles of the window's input shape as the SHAPE extension reports them. Returns
// nothing when the request fails, for instance for a window that is gone.
std::optional<int> XUser::InputShapeRectangles(xcb_window_t window) {
  auto reply = Own(
      xcb_shape_get_rectangles_reply(c_, xcb_shape_get_rectangles(c_, window, XCB_SHAPE_SK_INPUT), nullptr));
  if (!reply) return std::nullopt;
  return static_cast<int>(reply->rectangles_len);
}

// Selects map notifications for the root's children. Events already queued are then drained and
// the map list emptied, so MappedSinceLastLook reports only windows mapped after this call.
void XUser::WatchMaps() {
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c_, Root(), XCB_CW_EVENT_MASK, &mask);
  Sync();
  ReadEvents();
  mapped_.clear();
}

// Each window mapped since the last look is reported once and then dropped from the list. Windows
// already destroyed are skipped.
std::vector<XUser::Geometry> XUser::MappedSinceLastLook() {
  ReadEvents();
  std::vector<Geometry> found;
  for (; !mapped_.empty(); mapped_.pop_front())
    if (const std::optional<Geometry> geometry = GeometryOf(mapped_.front())) found.push_back(*geometry);
  return found;
}

QImage XUser::Screenshot() { return Screenshot(0, 0, Width(), Height()); }

// Reads the root in ZPixmap with every plane. Throws when the area is off the screen, or when the
// data is shorter than 4 bytes a pixel.
QImage XUser::Screenshot(int x, int y, int width, int height) {
  auto reply = Own(xcb_get_image_reply(c_,
                                       xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, Root(), Coord(x),
                                                     Coord(y), Size(width), Size(height), ~0u),
                                       nullptr));
  if (!reply) throw std::runtime_error("XUser: GetImage failed (outside the screen?)");
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  if (static_cast<size_t>(xcb_get_image_data_length(reply.get())) < rowBytes * static_cast<size_t>(height))
    throw std::runtime_error("XUser: the screen does not have 32 bits a pixel");
  // Depth 24 at 32 bits a pixel, BGRX in memory: Qt's RGB32 once the unused byte is made opaque.
  QImage image(width, height, QImage::Format_RGB32);
  const uint8_t* data = xcb_get_image_data(reply.get());
  for (int row = 0; row < height; ++row) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(row));
    std::memcpy(line, data + static_cast<size_t>(row) * rowBytes, rowBytes);
    // The X pad byte can hold anything. Setting it to 0xff gives every pixel the opaque alpha that
    // RGB32 expects.
    for (int col = 0; col < width; ++col) line[col] |= 0xff000000u;
  }
  return image;
}

// A 1 by 1 screenshot, so each pixel costs one round trip.
QRgb XUser::PixelAt(int x, int y) { return Screenshot(x, y, 1, 1).pixel(0, 0); }

// One entry per child of the root, in stacking order. The entry's id is that child when the child
// has WM_STATE or none of its descendants has it; otherwise it is the first descendant with
// WM_STATE, found breadth-first.
std::vector<XUser::TopLevelWindow> XUser::TopLevelWindows() {
  const xcb_atom_t wmState = Atom("WM_STATE");
  std::vector<TopLevelWindow> found;
  for (const xcb_window_t frame : Children(c_, Root())) {
    // A window manager marks the windows it manages with WM_STATE and puts each in a frame of its own,
    // the root's child; without one, the root's child is the window.
    xcb_window_t id = frame;
    if (!HasProperty(c_, frame, wmState)) {
      // The search is breadth-first from the root's child. The test w != frame skips that child,
      // which was already checked above.
      std::deque<xcb_window_t> below(1, frame);
      while (!below.empty()) {
        const xcb_window_t w = below.front();
        below.pop_front();
        if (w != frame && HasProperty(c_, w, wmState)) {
          id = w;
          break;
        }
        for (const xcb_window_t child : Children(c_, w)) below.push_back(child);
      }
    }
    // The root's child is kept as the frame. Without a window manager, frame and id are the same
    // window.
    std::optional<TopLevelWindow> window = Describe(id, frame);
    if (!window) continue;  // gone meanwhile
    found.push_back(std::move(*window));
  }
  return found;
}

// The window as it is now; nothing when it has gone meanwhile.
std::optional<XUser::TopLevelWindow> XUser::Describe(xcb_window_t id, xcb_window_t frame) {
  const xcb_atom_t netName = Atom("_NET_WM_NAME");
  auto attributes = Own(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, id), nullptr));
  auto geometry = Own(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, id), nullptr));
  // The window's origin translated to the root, so the position is on the screen even for a window
  // inside a frame.
  auto onRoot =
      Own(xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, id, Root(), 0, 0), nullptr));
  // If any of the three replies is missing, the window went away between the queries.
  if (!attributes || !geometry || !onRoot) return std::nullopt;
  TopLevelWindow window{id,
                        frame,
                        PropertyText(c_, id, netName),
                        "",
                        "",
                        onRoot->dst_x,
                        onRoot->dst_y,
                        geometry->width,
                        geometry->height,
                        attributes->map_state == XCB_MAP_STATE_VIEWABLE};
  // _NET_WM_NAME is preferred, and the older WM_NAME is used when it is empty or missing.
  if (window.name.empty()) window.name = PropertyText(c_, id, XCB_ATOM_WM_NAME);
  // WM_CLASS: the instance and the class, each ending with a NUL.
  const std::string wmClass = PropertyText(c_, id, XCB_ATOM_WM_CLASS);
  // Example: the bytes app, NUL, App, NUL give the instance app and the class App. With no NUL,
  // the whole text becomes the instance and className stays empty.
  window.instance = wmClass.substr(0, wmClass.find('\0'));
  if (window.instance.size() < wmClass.size()) {
    const std::string rest = wmClass.substr(window.instance.size() + 1);
    window.className = rest.substr(0, rest.find('\0'));
  }
  return window;
}

// Walks every descendant of each root child, breadth-first and without the child itself. It does
// not stop at WM_STATE. Every window whose WM_CLASS instance or class matches is kept, described
// with that child as its frame.
std::vector<XUser::TopLevelWindow> XUser::EmbeddedWindowsOfClass(const std::string& instanceOrClass) {
  std::vector<TopLevelWindow> found;
  for (const xcb_window_t frame : Children(c_, Root())) {
    std::deque<xcb_window_t> below;
    for (const xcb_window_t child : Children(c_, frame)) below.push_back(child);
    while (!below.empty()) {
      const xcb_window_t w = below.front();
      below.pop_front();
      for (const xcb_window_t child : Children(c_, w)) below.push_back(child);
      std::optional<TopLevelWindow> window = Describe(w, frame);
      if (window && (window->instance == instanceOrClass || window->className == instanceOrClass))
        found.push_back(std::move(*window));
    }
  }
  return found;
}

std::vector<XUser::TopLevelWindow> XUser::WindowsOfClass(const std::string& instanceOrClass) {
  std::vector<TopLevelWindow> found = TopLevelWindows();
  // Keeps windows whose instance or class equals the text exactly.
  std::erase_if(found, [&](const TopLevelWindow& w) {
    return w.instance != instanceOrClass && w.className != instanceOrClass;
  });
  return found;
}

std::vector<XUser::TopLevelWindow> XUser::WindowsNamed(const std::string& name) {
  std::vector<TopLevelWindow> found = TopLevelWindows();
  std::erase_if(found, [&](const TopLevelWindow& w) { return w.name != name; });
  return found;
}

// True when some client owns the selection of that name. Atom creates the atom if it was missing,
// and a new atom has no owner.
bool XUser::SelectionOwned(const char* name) {
  auto owner = Own(xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, Atom(name)), nullptr));
  return owner && owner->owner != XCB_NONE;
}

// The window's origin on the root must equal the position exactly. Also false when the window is
// gone.
bool XUser::WindowIsAt(xcb_window_t window, int x, int y) {
  auto onRoot =
      Own(xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window, Root(), 0, 0), nullptr));
  return onRoot && onRoot->dst_x == x && onRoot->dst_y == y;
}

}  // namespace testing_support
