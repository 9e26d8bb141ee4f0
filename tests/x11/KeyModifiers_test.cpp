/*
 * Tests how X11 modifier bits are derived for hotkeys. It covers the lock states a grab must
 * repeat over, how locks and button bits are stripped from an event state, and how the
 * application's modifier flags map to core modifier bits and back. It also covers finding the
 * modifier a keycode is bound to.
 */
#include "platform/desktop/x11/KeyModifiers.h"

#include "platform/desktop/Desktop.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace desktop {
namespace {

TEST(LockCombinations, EveryCombinationOfTheLocksTheKeyboardHas) {
  ModifierMasks masks;
  // With no Num Lock or Scroll Lock bit set, only Caps Lock varies, giving two states.
  EXPECT_EQ(LockCombinations(masks), (std::vector<uint16_t>{0, XCB_MOD_MASK_LOCK}));

  masks.numLock = XCB_MOD_MASK_2;
  masks.scrollLock = XCB_MOD_MASK_5;
  std::vector<uint16_t> all = LockCombinations(masks);
  // The empty combination must come first, and the rest are compared after sorting.
  EXPECT_EQ(all.front(), 0);
  std::sort(all.begin(), all.end());
  const uint16_t caps = XCB_MOD_MASK_LOCK, num = XCB_MOD_MASK_2, scroll = XCB_MOD_MASK_5;
  EXPECT_EQ(all, (std::vector<uint16_t>{0, caps, num, caps | num, scroll, caps | scroll, num | scroll,
                                        caps | num | scroll}));
}

TEST(LockCombinations, LocksOnOneModifierAreCombinedOnce) {
  ModifierMasks masks;
  masks.numLock = XCB_MOD_MASK_2;
  masks.scrollLock = XCB_MOD_MASK_2;
  // Num Lock and Scroll Lock sharing Mod2 count as one bit, so Caps and Mod2 give 2 x 2 = 4
  // combinations.
  EXPECT_EQ(LockCombinations(masks).size(), 4u);
}

TEST(WithoutLocks, KeepsOnlyTheModifiersAHotkeyIsMadeOf) {
  ModifierMasks masks;
  masks.numLock = XCB_MOD_MASK_2;
  const uint16_t held = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL;
  EXPECT_EQ(WithoutLocks(held | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 | XCB_BUTTON_MASK_1, masks), held);
  // Mod1 is not a lock in these masks, so it stays.
  EXPECT_EQ(WithoutLocks(XCB_MOD_MASK_1, masks), XCB_MOD_MASK_1);
}

TEST(CoreModifierMask, FollowsTheKeyboardsAltAndSuper) {
  ModifierMasks masks;
  masks.alt = XCB_MOD_MASK_3;
  masks.super = XCB_MOD_MASK_5;
  EXPECT_EQ(CoreModifierMask(kShift | kControl, masks), XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL);
  EXPECT_EQ(CoreModifierMask(kAlt | kSuper, masks), XCB_MOD_MASK_3 | XCB_MOD_MASK_5);
  EXPECT_EQ(KeyModifiersOf(XCB_MOD_MASK_3 | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK, masks), kAlt | kShift);
}

TEST(ModifierHolding, FindsTheModifierOfAKey) {
  // The rows follow the core modifier order Shift, Lock, Control, then Mod1 to Mod5, and each row
  // lists keycodes.
  ModifierMapping mapping(8);
  mapping[1] = {66, 0};  // Lock
  mapping[4] = {77, 0};  // Mod2
  EXPECT_EQ(ModifierHolding(mapping, {77}), XCB_MOD_MASK_2);
  // A match on any one of the given keycodes yields that row's bit, so the 12 that matches nothing
  // is passed over.
  EXPECT_EQ(ModifierHolding(mapping, {12, 66}), XCB_MOD_MASK_LOCK);
  EXPECT_EQ(ModifierHolding(mapping, {78}), 0);
  EXPECT_EQ(ModifierHolding(mapping, {0}), 0);  // unused slots are 0 and stand for no key
}

}  // namespace
}  // namespace desktop
