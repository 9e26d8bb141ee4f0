// The harness's own signal that the program has grabbed its hotkeys, against a client that grabs as the
// program does.
#include "tests/support/XUser.h"
#include "tests/support/XvfbServer.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <vector>

using testing_support::XUser;

namespace {

// Grabs Shift+Ctrl+S on the root with the given lock combinations, as the program does, and answers
// whether every grab was granted.
bool GrabShiftCtrlS(XUser& client, const std::vector<uint16_t>& locks) {
  const xcb_keycode_t s = client.KeycodeOf(XK_s);
  bool granted = true;
  for (uint16_t lock : locks)
    granted = client.OccupyKey(static_cast<uint16_t>(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | lock), s) &&
              granted;
  return granted;
}

}  // namespace

TEST(EndToEndHarness, SeesACombinationHeldOnlyWithEveryLockAndNeverTakesItOrTypesIt) {
  testing_support::XvfbServer xvfb;
  XUser user, program;
  const std::vector<uint16_t> locks = user.WithEveryLock(0);
  const std::vector<uint32_t> shiftCtrlS{XK_Shift_L, XK_Control_L, XK_s};

  EXPECT_FALSE(user.GrabbedElsewhere(shiftCtrlS)) << "nobody holds it yet";
  // The probe lets go of what it took: the other client gets every combination afterwards.
  ASSERT_TRUE(GrabShiftCtrlS(program, {locks.begin(), locks.begin() + 1}));
  EXPECT_FALSE(user.GrabbedElsewhere(shiftCtrlS)) << "held without the lock modifiers only";
  ASSERT_TRUE(GrabShiftCtrlS(program, {locks.begin() + 1, locks.end()}));
  EXPECT_TRUE(user.GrabbedElsewhere(shiftCtrlS));

  // Nothing reached the holder: a typed probe would have pressed its hotkey.
  EXPECT_EQ(program.KeyPressesReceived(), 0) << "the probe typed the combination";
}
