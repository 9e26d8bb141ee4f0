#pragma once

#include <xcb/xproto.h>

#include <cstdint>
#include <vector>

// Between the desktop's KeyModifier bits and the X core modifier state. Shift and Control have fixed
// bits; Alt, Super, Num Lock and Scroll Lock sit on whichever of Mod1..Mod5 the keyboard's modifier
// mapping puts them.
namespace desktop {

struct ModifierMasks {
  uint16_t alt = XCB_MOD_MASK_1;
  uint16_t super = XCB_MOD_MASK_4;
  uint16_t numLock = 0;     // 0 when no modifier carries it
  uint16_t scrollLock = 0;  // likewise
};

// The modifier mapping as the server gives it: for each of the eight modifiers (Shift, Lock, Control,
// Mod1..Mod5) the keycodes that set it.
using ModifierMapping = std::vector<std::vector<xcb_keycode_t>>;

// The mask of the first modifier that one of these keycodes sets; 0 when none does.
uint16_t ModifierHolding(const ModifierMapping& mapping, const std::vector<xcb_keycode_t>& keycodes);

// The core state bits for a set of desktop KeyModifier bits.
uint16_t CoreModifierMask(int modifiers, const ModifierMasks& masks);

// The desktop KeyModifier bits held in a core state.
int KeyModifiersOf(uint16_t state, const ModifierMasks& masks);

// The state with the lock modifiers and the pointer buttons taken out: what a hotkey is compared with.
uint16_t WithoutLocks(uint16_t state, const ModifierMasks& masks);

// Every combination of the lock modifiers (Caps Lock, and Num Lock and Scroll Lock where the keyboard has
// them), the empty one first: a grab must be made once for each, since X matches modifiers exactly.
std::vector<uint16_t> LockCombinations(const ModifierMasks& masks);

}  // namespace desktop
