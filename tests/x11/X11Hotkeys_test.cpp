#include "tests/x11/X11DesktopFixture.h"

#include <vector>

namespace x11_testing {
namespace {

constexpr uint32_t kShiftL = 0xffe1, kControlL = 0xffe3, kCapsLock = 0xffe5, kNumLock = 0xff7f;
constexpr uint32_t kP = 0x70, kS = 0x73, kReturn = 0xff0d;
const desktop::HotkeyCombo kShiftCtrlP{kP, desktop::kShift | desktop::kControl};
const desktop::HotkeyCombo kShiftCtrlS{kS, desktop::kShift | desktop::kControl};

struct RecordingListener : desktop::HotkeyListener {
  void hotkeyPressed(int id) override { ids.push_back(id); }
  void hotkeyLost(int id) override { lost.push_back(id); }
  std::vector<int> ids;
  std::vector<int> lost;
};

class X11HotkeysTest : public X11DesktopTest {
 protected:
  X11HotkeysTest() { desk->setHotkeyListener(&listener); }

  // Presses the modifiers, taps the key (holding it for `presses` presses, as auto-repeat does), and
  // lets everything go again.
  void Combo(std::vector<uint32_t> modifiers, uint32_t key, int presses = 1) {
    for (uint32_t modifier : modifiers) user.Key(modifier, true);
    for (int i = 0; i < presses; ++i) user.Key(key, true);
    user.Key(key, false);
    for (uint32_t modifier : modifiers) user.Key(modifier, false);
  }
  // Waits for the next report; anything reported before it shows up as a longer list.
  std::vector<int> IdsAfter(size_t count) {
    EXPECT_TRUE(PollUntil([&] { return listener.ids.size() >= count; }));
    return listener.ids;
  }

  RecordingListener listener;
};

TEST_F(X11HotkeysTest, ACombinationFiresOncePerPressWhateverTheLocks) {
  ASSERT_TRUE(desk->registerHotkey(2, kShiftCtrlP));
  ASSERT_TRUE(desk->registerHotkey(1, {kReturn, desktop::kShift | desktop::kControl}));

  Combo({kShiftL, kControlL}, kP, 3);  // held: the repeats do not fire again
  EXPECT_EQ(IdsAfter(1), (std::vector<int>{2}));
  Combo({kShiftL, kControlL}, kReturn);
  EXPECT_EQ(IdsAfter(2), (std::vector<int>{2, 1}));

  user.TapKey(kNumLock);
  Combo({kShiftL, kControlL}, kP);
  EXPECT_EQ(IdsAfter(3), (std::vector<int>{2, 1, 2}));
  user.TapKey(kCapsLock);  // Num Lock and Caps Lock both on
  Combo({kShiftL, kControlL}, kP);
  EXPECT_EQ(IdsAfter(4), (std::vector<int>{2, 1, 2, 2}));
  user.TapKey(kNumLock);
  user.TapKey(kCapsLock);
}

TEST_F(X11HotkeysTest, OtherCombinationsOfTheKeyDoNotFire) {
  ASSERT_TRUE(desk->registerHotkey(2, kShiftCtrlP));
  Combo({kControlL}, kP);
  Combo({kShiftL}, kP);
  Combo({kShiftL, kControlL}, kS);
  Combo({}, kP);
  Combo({kShiftL, kControlL}, kP);  // the marker: whatever fired before it is listed first
  EXPECT_EQ(IdsAfter(1), (std::vector<int>{2}));
}

TEST_F(X11HotkeysTest, ACombinationAnotherClientHoldsIsRefusedAndLeftToIt) {
  const xcb_keycode_t s = user.KeycodeOf(kS);
  const uint16_t shiftCtrl = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL;
  ASSERT_TRUE(user.OccupyKey(shiftCtrl, s));

  EXPECT_FALSE(desk->registerHotkey(3, kShiftCtrlS));
  // The lock variants that were granted before the refusal were given back: the other client can
  // have them now.
  const uint16_t numLock = user.ModifierMaskOf(kNumLock);
  ASSERT_NE(numLock, 0);
  EXPECT_TRUE(user.OccupyKey(shiftCtrl | numLock, s))
      << "a lock variant of the refused combination is still held";

  // The other hotkeys are not affected.
  EXPECT_TRUE(desk->registerHotkey(2, kShiftCtrlP));
  Combo({kShiftL, kControlL}, kP);
  EXPECT_EQ(IdsAfter(1), (std::vector<int>{2}));
}

TEST_F(X11HotkeysTest, OneCombinationServesOneHotkey) {
  EXPECT_TRUE(desk->registerHotkey(2, kShiftCtrlP));
  EXPECT_FALSE(desk->registerHotkey(4, kShiftCtrlP));
  // Registering an id again moves it to the new combination.
  EXPECT_TRUE(desk->registerHotkey(2, kShiftCtrlS));
  EXPECT_TRUE(desk->registerHotkey(4, kShiftCtrlP));
  Combo({kShiftL, kControlL}, kS);
  Combo({kShiftL, kControlL}, kP);
  EXPECT_EQ(IdsAfter(2), (std::vector<int>{2, 4}));
  // A symbol that no key of this keyboard produces cannot be had.
  EXPECT_FALSE(desk->registerHotkey(5, {0x110fffd, desktop::kShift}));
}

}  // namespace
}  // namespace x11_testing
