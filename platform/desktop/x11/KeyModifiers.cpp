/*
 * Translates modifiers between the desktop's bits and the X core state, with Alt, Super and the
 * locks placed by masks worked out from the keyboard's mapping; ModifierHolding finds which bit a
 * key sets, and hotkey grabs use WithoutLocks and LockCombinations.
 */
#include "platform/desktop/x11/KeyModifiers.h"

#include "platform/desktop/Desktop.h"

#include <algorithm>

namespace desktop {

namespace {
// Shift, Lock, Control and Mod1..Mod5: masking with these drops the pointer button bits above
// them.
constexpr uint16_t kModifierBits = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL |
                                   XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 |
                                   XCB_MOD_MASK_5;
}

uint16_t ModifierHolding(const ModifierMapping& mapping, const std::vector<xcb_keycode_t>& keycodes) {
  // A modifier's index in the mapping is its bit number: a keycode listed at index 3 (Mod1) gives
  // 8. Keycode 0 fills unused slots and never matches.
  for (size_t modifier = 0; modifier < mapping.size() && modifier < 8; ++modifier)
    for (xcb_keycode_t keycode : mapping[modifier])
      if (keycode != 0 && std::find(keycodes.begin(), keycodes.end(), keycode) != keycodes.end())
        return static_cast<uint16_t>(1u << modifier);
  return 0;
}

uint16_t CoreModifierMask(int modifiers, const ModifierMasks& masks) {
  uint16_t mask = 0;
  if (modifiers & kShift) mask |= XCB_MOD_MASK_SHIFT;
  if (modifiers & kControl) mask |= XCB_MOD_MASK_CONTROL;
  if (modifiers & kAlt) mask |= masks.alt;
  if (modifiers & kSuper) mask |= masks.super;
  return mask;
}

int KeyModifiersOf(uint16_t state, const ModifierMasks& masks) {
  int modifiers = 0;
  if (state & XCB_MOD_MASK_SHIFT) modifiers |= kShift;
  if (state & XCB_MOD_MASK_CONTROL) modifiers |= kControl;
  if (masks.alt && (state & masks.alt)) modifiers |= kAlt;
  if (masks.super && (state & masks.super)) modifiers |= kSuper;
  return modifiers;
}

uint16_t WithoutLocks(uint16_t state, const ModifierMasks& masks) {
  return static_cast<uint16_t>(state & kModifierBits &
                               ~(XCB_MOD_MASK_LOCK | masks.numLock | masks.scrollLock));
}

std::vector<uint16_t> LockCombinations(const ModifierMasks& masks) {
  std::vector<uint16_t> locks{XCB_MOD_MASK_LOCK};
  // A lock whose bit is already listed is kept once, so no combination comes out twice.
  for (uint16_t lock : {masks.numLock, masks.scrollLock})
    if (lock && std::find(locks.begin(), locks.end(), lock) == locks.end()) locks.push_back(lock);
  std::vector<uint16_t> combinations;
  // Each subset of the locks gives one mask, the subset's bits choosing the locks: with Num Lock
  // on Mod2 and no Scroll Lock, the masks are 0, 2, 16 and 18.
  for (unsigned subset = 0; subset < (1u << locks.size()); ++subset) {
    uint16_t mask = 0;
    for (size_t i = 0; i < locks.size(); ++i)
      if (subset & (1u << i)) mask |= locks[i];
    combinations.push_back(mask);
  }
  return combinations;
}

}  // namespace desktop
