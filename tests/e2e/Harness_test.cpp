// The harness's own signal that the program has grabbed its hotkeys, against a client that grabs as the
// program does.
#include "tests/support/XUser.h"
#include "tests/support/XvfbServer.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using testing_support::XUser;

namespace {

// Grabs Shift+Ctrl+S on the root with the given lock combinations, as the program does, and answers
// whether every grab was granted.
bool GrabShiftCtrlS(XUser& client, const std::vector<uint16_t>& locks) {
  xcb_connection_t* c = client.Connection();
  const xcb_keycode_t s = client.KeycodeOf(XK_s);
  bool granted = true;
  for (uint16_t lock : locks) {
    auto* error = xcb_request_check(
        c, xcb_grab_key_checked(c, 0, client.Root(),
                                static_cast<uint16_t>(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | lock), s,
                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    granted = granted && !error;
    std::free(error);
  }
  return granted;
}

}  // namespace

TEST(EndToEndHarness, SeesACombinationHeldOnlyWithEveryLockAndNeverTakesItOrTypesIt) {
  testing_support::XvfbServer xvfb;
  XUser user, program;
  const uint16_t caps = XCB_MOD_MASK_LOCK, num = user.ModifierMaskOf(XK_Num_Lock);
  const uint16_t scroll = user.ModifierMaskOf(XK_Scroll_Lock);
  std::vector<uint16_t> locks{0};
  for (uint16_t lock : {caps, num, scroll}) {
    if (lock == 0) continue;
    const size_t count = locks.size();
    for (size_t i = 0; i < count; ++i) locks.push_back(static_cast<uint16_t>(locks[i] | lock));
  }
  const std::vector<uint32_t> shiftCtrlS{XK_Shift_L, XK_Control_L, XK_s};

  EXPECT_FALSE(user.GrabbedElsewhere(shiftCtrlS)) << "nobody holds it yet";
  // The probe lets go of what it took: the other client gets every combination afterwards.
  ASSERT_TRUE(GrabShiftCtrlS(program, {locks.begin(), locks.begin() + 1}));
  EXPECT_FALSE(user.GrabbedElsewhere(shiftCtrlS)) << "held without the lock modifiers only";
  ASSERT_TRUE(GrabShiftCtrlS(program, {locks.begin() + 1, locks.end()}));
  EXPECT_TRUE(user.GrabbedElsewhere(shiftCtrlS));

  // Nothing reached the holder: a typed probe would have pressed its hotkey.
  program.Sync();
  while (auto* event = xcb_poll_for_event(program.Connection())) {
    EXPECT_NE(event->response_type & 0x7f, XCB_KEY_PRESS) << "the probe typed the combination";
    std::free(event);
  }
}
