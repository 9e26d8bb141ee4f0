#include "tests/x11/X11DesktopFixture.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

namespace x11_testing {
namespace {

struct RecordingListener : desktop::PointerListener {
  using Move = std::tuple<double, double, bool>;
  using Release = std::tuple<double, double, int>;
  void pointerMoved(double x, double y, bool held) override { moves.emplace_back(x, y, held); }
  void buttonReleased(double x, double y, int button) override { releases.emplace_back(x, y, button); }
  bool movedTo(double x, double y, bool held) const {
    return !moves.empty() && moves.back() == Move{x, y, held};
  }
  std::vector<Move> moves;
  std::vector<Release> releases;
};

class X11PointerMonitorTest : public X11DesktopTest {
 protected:
  X11PointerMonitorTest() { EXPECT_TRUE(desk->startPointerMonitor(&listener)); }
  RecordingListener listener;
};

TEST_F(X11PointerMonitorTest, ReportsMovesAndReleasesWithPositions) {
  user.MoveTo(100, 120);
  ASSERT_TRUE(PollUntil([&] { return listener.movedTo(100, 120, false); }));

  user.Button(1, true);
  user.MoveTo(170, 180);
  ASSERT_TRUE(PollUntil([&] { return listener.movedTo(170, 180, true); }));
  user.Button(1, false);
  ASSERT_TRUE(PollUntil([&] { return !listener.releases.empty(); }));
  EXPECT_EQ(listener.releases.back(), (RecordingListener::Release{170, 180, 1}));

  // Wheel steps are button 4 and 5 presses and releases; only the right button's release is reported.
  user.Button(4, true);
  user.Button(4, false);
  user.Button(5, true);
  user.Button(5, false);
  user.Button(3, true);
  user.Button(3, false);
  ASSERT_TRUE(PollUntil([&] { return listener.releases.size() == 2; }));
  EXPECT_EQ(listener.releases.back(), (RecordingListener::Release{170, 180, 3}));
}

// Another program holding the pointer (a menu open, a drag in progress) does not stop the reports.
TEST_F(X11PointerMonitorTest, KeepsReportingWhileAnotherClientGrabsThePointer) {
  const xcb_window_t window = user.CreateWindow(0, 0, 300, 300, 0x808080);
  auto* c = user.Connection();
  std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> grab(
      xcb_grab_pointer_reply(
          c,
          xcb_grab_pointer(c, 0, window, XCB_EVENT_MASK_POINTER_MOTION, XCB_GRAB_MODE_ASYNC,
                           XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
          nullptr),
      &std::free);
  ASSERT_TRUE(grab);
  ASSERT_EQ(grab->status, XCB_GRAB_STATUS_SUCCESS);

  user.MoveTo(400, 300);
  EXPECT_TRUE(PollUntil([&] { return listener.movedTo(400, 300, false); }));
  user.Button(1, true);
  user.Button(1, false);
  EXPECT_TRUE(PollUntil([&] { return !listener.releases.empty(); }));
  xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
}

// A burst faster than any mouse: the reports catch up with the last position rather than replaying the
// backlog one query at a time.
TEST_F(X11PointerMonitorTest, ABurstOfMotionEndsAtTheLastPosition) {
  auto* c = user.Connection();
  for (int i = 0; i < 3000; ++i)
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, user.Root(), static_cast<int16_t>(i % 600),
                        static_cast<int16_t>(i % 400), XCB_NONE);
  user.MoveTo(321, 123);
  ASSERT_TRUE(PollUntil([&] { return listener.movedTo(321, 123, false); }));
  EXPECT_LT(listener.moves.size(), 3001u);
}

}  // namespace
}  // namespace x11_testing
