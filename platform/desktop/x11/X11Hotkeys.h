#pragma once

#include "platform/desktop/Desktop.h"
#include "platform/desktop/x11/KeyModifiers.h"
#include "platform/desktop/x11/X11Connection.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace desktop {

// Global hotkeys as passive key grabs on the root window. A combination is grabbed for every keycode that
// produces its symbol and for every combination of the lock modifiers, because X compares modifiers
// exactly and a hotkey must work whatever the state of Caps Lock, Num Lock and Scroll Lock. The grabs
// are checked: a combination that another client holds is refused with BadAccess, and then none of its
// grabs is kept.
class X11Hotkeys {
 public:
  explicit X11Hotkeys(std::shared_ptr<X11Connection> connection);
  ~X11Hotkeys();
  X11Hotkeys(const X11Hotkeys&) = delete;
  X11Hotkeys& operator=(const X11Hotkeys&) = delete;

  bool registerHotkey(int id, const HotkeyCombo& combo);
  void setListener(HotkeyListener* listener) { listener_ = listener; }
  // Takes key presses and releases of the grabs, and keyboard mapping changes; answers whether the event
  // was one of those. After a mapping change every combination is grabbed anew; one that can no longer
  // be had is reported lost to the listener, once.
  bool handleEvent(const xcb_generic_event_t& event);
  // Where the keyboard's modifier mapping puts Alt, Super and the locks, kept up to date with it: the
  // overlays read their mouse events' modifiers with it too.
  const ModifierMasks& modifierMasks();

 private:
  struct Grab {
    int id = 0;
    HotkeyCombo combo;
    std::vector<xcb_keycode_t> keycodes;
    uint16_t modifiers = 0;
    std::vector<uint16_t> locks;
    bool down = false;  // pressed and not yet released: a held combination fires once
    bool held = true;   // grabbed; false once a mapping change lost it
  };

  void prepareKeyboard();
  void readModifierMasks();
  std::vector<xcb_keycode_t> keycodesFor(uint32_t keysym);
  void indexKeys();
  bool grab(Grab& grab);
  enum class UngrabDone { Queued, Confirmed };
  void ungrab(const Grab& grab, UngrabDone done = UngrabDone::Queued);
  void regrabAll();

  std::shared_ptr<X11Connection> connection_;
  HotkeyListener* listener_ = nullptr;
  std::unique_ptr<xcb_key_symbols_t, void (*)(xcb_key_symbols_t*)> symbols_{nullptr, xcb_key_symbols_free};
  // The keys that bring each symbol, as xcb-keysyms would find them one symbol at a time, made in one pass
  // at the first look after each change of the keyboard mapping. Asked symbol by symbol, xcb-keysyms
  // reads the whole table each time: at start, for the locks, Alt and Super and each hotkey, that was a
  // quarter of the work between the status item and the control panel.
  std::unordered_map<uint32_t, std::vector<xcb_keycode_t>> keysOf_;
  bool keysIndexed_ = false;
  ModifierMasks masks_;
  std::vector<Grab> grabs_;
  uint8_t xkbEvent_ = 0;  // the code of XKB's events, once they are selected
};

}  // namespace desktop
