#include "platform/desktop/x11/X11Hotkeys.h"

// xcb's XKB header names a structure field "explicit", which is a C++ keyword.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>

namespace desktop {

namespace {
constexpr uint32_t kNumLock = 0xff7f;
constexpr uint32_t kScrollLock = 0xff14;
constexpr uint32_t kAltL = 0xffe9, kAltR = 0xffea;
constexpr uint32_t kSuperL = 0xffeb, kSuperR = 0xffec;
}  // namespace

X11Hotkeys::X11Hotkeys(std::shared_ptr<X11Connection> connection) : connection_(std::move(connection)) {}

X11Hotkeys::~X11Hotkeys() {
  for (const Grab& g : grabs_)
    if (g.held) ungrab(g);
  connection_->flush();
}

const ModifierMasks& X11Hotkeys::modifierMasks() {
  prepareKeyboard();
  return masks_;
}

void X11Hotkeys::prepareKeyboard() {
  if (symbols_) return;
  xcb_connection_t* c = connection_->get();
  symbols_.reset(xcb_key_symbols_alloc(c));
  keysIndexed_ = false;
  readModifierMasks();
  // Without this, a held key repeats as release-press pairs and every pair would look like a new press.
  // With detectable auto-repeat the server sends repeated presses and one release at the end, so a
  // press while the combination is down is a repeat.
  if (connection_->hasExtension(&xcb_xkb_id)) {
    const auto use = connection_->reply(xcb_xkb_use_extension_reply, xcb_xkb_use_extension(c, 1, 0));
    if (use && use->supported) {
      connection_->reply(
          xcb_xkb_per_client_flags_reply,
          xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                   XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0));
      // A client that has started XKB no longer gets the core MappingNotify for a new layout (setxkbmap),
      // nor for other map changes unless it selected them: it asks for XKB's own notices instead.
      constexpr uint16_t kEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
      constexpr uint16_t kParts = XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
      xcb_xkb_select_events(c, XCB_XKB_ID_USE_CORE_KBD, kEvents, 0, kEvents, kParts, kParts, nullptr);
      xkbEvent_ = xcb_get_extension_data(c, &xcb_xkb_id)->first_event;
    }
  }
}

void X11Hotkeys::readModifierMasks() {
  xcb_connection_t* c = connection_->get();
  const auto reply = connection_->reply(xcb_get_modifier_mapping_reply, xcb_get_modifier_mapping(c));
  masks_ = ModifierMasks{};
  if (!reply) return;
  const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
  const int perModifier = reply->keycodes_per_modifier;
  ModifierMapping mapping(8);
  for (int modifier = 0; modifier < 8; ++modifier)
    mapping[static_cast<size_t>(modifier)].assign(keycodes + modifier * perModifier,
                                                  keycodes + (modifier + 1) * perModifier);
  auto holding = [&](std::initializer_list<uint32_t> keysyms) {
    std::vector<xcb_keycode_t> all;
    for (uint32_t keysym : keysyms) {
      const std::vector<xcb_keycode_t> some = keycodesFor(keysym);
      all.insert(all.end(), some.begin(), some.end());
    }
    return ModifierHolding(mapping, all);
  };
  masks_.numLock = holding({kNumLock});
  masks_.scrollLock = holding({kScrollLock});
  if (const uint16_t alt = holding({kAltL, kAltR})) masks_.alt = alt;
  if (const uint16_t super = holding({kSuperL, kSuperR})) masks_.super = super;
}

std::vector<xcb_keycode_t> X11Hotkeys::keycodesFor(uint32_t keysym) {
  if (!symbols_ || keysym == XCB_NO_SYMBOL) return {};
  if (!keysIndexed_) indexKeys();
  const auto found = keysOf_.find(keysym);
  return found == keysOf_.end() ? std::vector<xcb_keycode_t>{} : found->second;
}

// The same walk as xcb_key_symbols_get_keycode's, once for every symbol: column by column up to the
// mapping's symbols per key, key by key. xcb-keysyms keeps that count to itself; the mapping asked for
// here gives it.
void X11Hotkeys::indexKeys() {
  keysOf_.clear();
  keysIndexed_ = true;
  xcb_connection_t* c = connection_->get();
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int first = setup->min_keycode;
  const int last = setup->max_keycode;
  const auto cookie = xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(last - first + 1));
  // xcb-keysyms fetches its own copy at its first look: asked now, both answers come in one round trip.
  xcb_key_symbols_get_keysym(symbols_.get(), setup->min_keycode, 0);
  const auto mapping = connection_->reply(xcb_get_keyboard_mapping_reply, cookie);
  if (!mapping) return;
  for (int column = 0; column < mapping->keysyms_per_keycode; ++column)
    for (int key = first; key <= last; ++key) {
      const xcb_keycode_t keycode = static_cast<xcb_keycode_t>(key);
      const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols_.get(), keycode, column);
      if (keysym == XCB_NO_SYMBOL) continue;
      std::vector<xcb_keycode_t>& keys = keysOf_[keysym];
      if (std::find(keys.begin(), keys.end(), keycode) == keys.end()) keys.push_back(keycode);
    }
}

bool X11Hotkeys::registerHotkey(int id, const HotkeyCombo& combo) {
  prepareKeyboard();
  const auto old = std::find_if(grabs_.begin(), grabs_.end(), [&](const Grab& g) { return g.id == id; });
  if (old != grabs_.end()) {
    if (old->held) ungrab(*old);
    grabs_.erase(old);
  }
  Grab wanted;
  wanted.id = id;
  wanted.combo = combo;
  wanted.keycodes = keycodesFor(combo.keysym);
  wanted.modifiers = CoreModifierMask(combo.modifiers, masks_);
  wanted.locks = LockCombinations(masks_);
  if (wanted.keycodes.empty()) return false;
  // X lets a client grab the same key twice, the second grab replacing the first; two hotkeys on one key
  // would then both live on one grab, and dropping either would silence the other.
  for (const Grab& other : grabs_) {
    if (!other.held || other.modifiers != wanted.modifiers) continue;
    for (xcb_keycode_t keycode : wanted.keycodes)
      if (std::find(other.keycodes.begin(), other.keycodes.end(), keycode) != other.keycodes.end())
        return false;
  }
  if (!grab(wanted)) return false;
  grabs_.push_back(std::move(wanted));
  return true;
}

bool X11Hotkeys::grab(Grab& g) {
  if (g.keycodes.empty()) return false;
  xcb_connection_t* c = connection_->get();
  std::vector<xcb_void_cookie_t> cookies;
  for (xcb_keycode_t keycode : g.keycodes)
    for (uint16_t lock : g.locks)
      cookies.push_back(xcb_grab_key_checked(c, 0, connection_->root(),
                                             static_cast<uint16_t>(g.modifiers | lock), keycode,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  bool refused = false;
  for (xcb_void_cookie_t cookie : cookies)
    if (connection_->check(cookie)) refused = true;
  if (refused) {
    // Ungrabbing a combination that another client holds leaves its grab alone: only our own go. The
    // refusal is reported only once the server has carried the ungrab out, so the other client can
    // take the lock variants we held the moment it hears of it.
    ungrab(g, UngrabDone::Confirmed);
  }
  return !refused;
}

void X11Hotkeys::ungrab(const Grab& g, UngrabDone done) {
  xcb_connection_t* c = connection_->get();
  for (xcb_keycode_t keycode : g.keycodes)
    for (uint16_t lock : g.locks)
      xcb_ungrab_key(c, keycode, connection_->root(), static_cast<uint16_t>(g.modifiers | lock));
  // The server carries out one client's requests in order: once the reply to a later request is back,
  // every ungrab before it is done.
  if (done == UngrabDone::Confirmed) connection_->reply(xcb_get_input_focus_reply, xcb_get_input_focus(c));
}

// A new keyboard layout can move the symbol to other keys and the lock modifiers to other bits. A
// combination lost now is kept, ungrabbed, so that a later change can bring it back; it is reported once,
// when it goes from had to lost. The reports come last: a listener may open a modal dialog, whose event
// loop handles this connection's events, further mapping changes among them.
void X11Hotkeys::regrabAll() {
  readModifierMasks();
  std::vector<int> lost;
  for (Grab& g : grabs_) {
    std::vector<xcb_keycode_t> keycodes = keycodesFor(g.combo.keysym);
    const uint16_t modifiers = CoreModifierMask(g.combo.modifiers, masks_);
    std::vector<uint16_t> locks = LockCombinations(masks_);
    // The same notices come when input merely moves to another keyboard device with the same layout (an
    // XTest or second keyboard): a grab that would be made again alike stays, so no press is lost between
    // the ungrab and the grab.
    if (g.held && keycodes == g.keycodes && modifiers == g.modifiers && locks == g.locks) continue;
    if (g.held) ungrab(g);
    g.keycodes = std::move(keycodes);
    g.modifiers = modifiers;
    g.locks = std::move(locks);
    g.down = false;
    const bool had = g.held;
    g.held = grab(g);
    if (had && !g.held) lost.push_back(g.id);
  }
  for (int id : lost)
    if (listener_) listener_->hotkeyLost(id);
}

bool X11Hotkeys::handleEvent(const xcb_generic_event_t& event) {
  const uint8_t type = event.response_type & 0x7f;
  if (xkbEvent_ != 0 && type == xkbEvent_) {
    // XKB's events share one code; the second byte tells which.
    const uint8_t xkbType = reinterpret_cast<const xcb_xkb_map_notify_event_t&>(event).xkbType;
    if (xkbType != XCB_XKB_NEW_KEYBOARD_NOTIFY && xkbType != XCB_XKB_MAP_NOTIFY) return true;
    symbols_.reset(xcb_key_symbols_alloc(connection_->get()));
    keysIndexed_ = false;
    regrabAll();
    return true;
  }
  if (type == XCB_MAPPING_NOTIFY) {
    xcb_mapping_notify_event_t mapping = reinterpret_cast<const xcb_mapping_notify_event_t&>(event);
    if (!symbols_ || mapping.request == XCB_MAPPING_POINTER) return false;
    xcb_refresh_keyboard_mapping(symbols_.get(), &mapping);
    keysIndexed_ = false;
    regrabAll();
    return true;
  }
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
  const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
  auto holds = [&](const Grab& g) {
    return g.held && std::find(g.keycodes.begin(), g.keycodes.end(), key.detail) != g.keycodes.end();
  };
  if (type == XCB_KEY_RELEASE) {
    for (Grab& g : grabs_)
      if (holds(g)) g.down = false;
    return true;
  }
  const uint16_t state = WithoutLocks(key.state, masks_);
  for (Grab& g : grabs_) {
    if (!holds(g) || g.modifiers != state) continue;
    if (g.down) return true;  // auto-repeat of a combination already reported
    g.down = true;
    // Last thing done here: the listener may register or drop hotkeys.
    if (listener_) listener_->hotkeyPressed(g.id);
    return true;
  }
  return true;
}

}  // namespace desktop
