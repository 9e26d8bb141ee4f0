#include "tests/support/MotionStream.h"
#include "tests/x11/X11DesktopFixture.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace x11_testing {
namespace {

struct RecordingListener : desktop::PointerListener {
  using Move = std::tuple<double, double, bool>;
  using Release = std::tuple<double, double, int>;
  void pointerMoved(double x, double y, bool held) override {
    moves.emplace_back(x, y, held);
    note('m', x, y);
  }
  void buttonReleased(double x, double y, int button) override {
    releases.emplace_back(x, y, button);
    note('r', x, y);
  }
  void note(char kind, double x, double y) {
    char text[32];
    std::snprintf(text, sizeof text, "%c%d,%d ", kind, static_cast<int>(x), static_cast<int>(y));
    order += text;
  }
  bool movedTo(double x, double y, bool held) const {
    return !moves.empty() && moves.back() == Move{x, y, held};
  }
  std::vector<Move> moves;
  std::vector<Release> releases;
  std::string order;  // "m<x>,<y> " for a movement, "r<x>,<y> " for a release, as they came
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
  ASSERT_TRUE(user.GrabPointer(window, false));

  user.MoveTo(400, 300);
  EXPECT_TRUE(PollUntil([&] { return listener.movedTo(400, 300, false); }));
  user.Button(1, true);
  user.Button(1, false);
  EXPECT_TRUE(PollUntil([&] { return !listener.releases.empty(); }));
  user.UngrabPointer();
}

// A burst faster than any mouse: the reports catch up with the last position rather than replaying the
// backlog one query at a time.
TEST_F(X11PointerMonitorTest, ABurstOfMotionEndsAtTheLastPosition) {
  for (int i = 0; i < 3000; ++i) user.SendMoveTo(i % 600, i % 400);
  user.MoveTo(321, 123);
  ASSERT_TRUE(PollUntil([&] { return listener.movedTo(321, 123, false); }));
  EXPECT_LT(listener.moves.size(), 3001u);
}

// A mouse that keeps moving while the monitor waits for the answer to its position query: motions the
// server sent before answering are in the answer and need no query of their own, but one sent after it
// must still be reported, or the last position of a movement would be lost. The motions come from a
// thread of their own, a few hundred microseconds apart, so that some arrive during each wait.
TEST_F(X11PointerMonitorTest, AMovementThatGoesOnDuringTheQueriesEndsWhereThePointerStopped) {
  struct Case {
    int x, y;          // where the pointer stops
    int lastX, lastY;  // where the last motion aims: past a corner it only pushes against the edges
  };
  constexpr int kRight = kScreenWidth - 1, kBottom = kScreenHeight - 1;
  for (const Case end :
       {Case{321, 123, 321, 123}, Case{0, 0, -5, -5}, Case{kRight, kBottom, kRight + 5, kBottom + 5}}) {
    SCOPED_TRACE(testing::Message() << "ending at " << end.x << ", " << end.y);
    // Coming from inside the screen, every motion before the last ones at another place.
    const int stepX = end.x < kScreenWidth / 2 ? 1 : -1, stepY = end.y < kScreenHeight / 2 ? 1 : -1;
    constexpr int kMotions = 400;
    std::vector<testing_support::MotionStream::Point> path;
    for (int i = kMotions; i >= 0; --i) path.push_back({end.x + stepX * i, end.y + stepY * (i / 2)});
    path.push_back({end.lastX, end.lastY});
    testing_support::MotionStream mouse(std::move(path), std::chrono::microseconds(300));
    const bool arrived = PollUntil([&] { return mouse.Done() && listener.movedTo(end.x, end.y, false); });
    mouse.Wait();
    ASSERT_TRUE(arrived) << "last report at " << std::get<0>(listener.moves.back()) << ", "
                         << std::get<1>(listener.moves.back());
  }
}

// The program remembers a place of its own until it hears one: the first report must be where the pointer
// is, although it has not moved. Put there by a warp, which makes no raw motion of its own.
TEST_F(X11DesktopTest, TheFirstReportIsWhereThePointerIsWhenListeningStarts) {
  struct Case {
    int x, y;
  };
  for (const Case place : {Case{321, 123}, Case{0, 0}, Case{kScreenWidth - 1, kScreenHeight - 1}}) {
    SCOPED_TRACE(testing::Message() << "pointer at " << place.x << ", " << place.y);
    user.WarpTo(place.x, place.y);
    RecordingListener listener;
    ASSERT_TRUE(desk->startPointerMonitor(&listener));
    ASSERT_TRUE(PollUntil([&] { return !listener.moves.empty(); }));
    EXPECT_EQ(listener.moves.front(), (RecordingListener::Move{place.x, place.y, false}));
  }
}

// A program that warps the pointer (a window manager, `xdotool mousemove`, a toolkit through XInput)
// makes no raw motion: the monitor hears of the warp itself and reports where the pointer went.
TEST_F(X11PointerMonitorTest, AWarpByAnotherProgramIsReported) {
  struct Case {
    const char* name;
    std::function<void(int, int)> warp;
  } cases[] = {
      {"WarpPointer", [&](int x, int y) { user.WarpTo(x, y); }},
      {"XIWarpPointer", [&](int x, int y) { user.XIWarpTo(x, y); }},
  };
  for (const Case& warp : cases) {
    SCOPED_TRACE(warp.name);
    user.MoveTo(100, 100);
    ASSERT_TRUE(PollUntil([&] { return listener.movedTo(100, 100, false); }));
    warp.warp(400, 300);
    EXPECT_TRUE(PollUntil([&] { return listener.movedTo(400, 300, false); }));
  }
}

// A pointer moved with no raw motion and no warp request, as when the server puts it into the window a
// grab confines it to (or a warp where the server cannot record requests): the click that follows is
// reported where the pointer is, and the movement there comes first, so that a listener that shows
// something for the click shows it there. A click where the pointer was last reported adds no movement.
TEST_F(X11PointerMonitorTest, AClickIsReportedWhereThePointerIs) {
  const xcb_window_t cage = user.CreateWindow(400, 300, 1, 1, 0x808080);
  const auto confine = [&] { user.GrabPointer(cage, true); };
  const auto release = [&] { user.UngrabPointer(); };
  struct Case {
    const char* name;
    std::function<void()> act;
    std::string reports;
  } cases[] = {
      {"a click after the pointer was put into a window",
       [&] {
         confine();
         user.Click();
         release();
       },
       "m400,300 r400,300 "},
      {"a press, then the pointer put into a window, a release",
       [&] {
         user.Button(1, true);
         confine();
         user.Button(1, false);
         release();
       },
       "m400,300 r400,300 "},
      {"a click where the pointer was reported", [&] { user.Click(); }, "r100,100 "},
  };
  for (const Case& act : cases) {
    SCOPED_TRACE(act.name);
    user.MoveTo(100, 100);
    ASSERT_TRUE(PollUntil([&] { return listener.movedTo(100, 100, false); }));
    listener.order.clear();
    const size_t releases = listener.releases.size();
    act.act();
    ASSERT_TRUE(PollUntil([&] { return listener.releases.size() == releases + 1; }));
    EXPECT_EQ(listener.order, act.reports);
  }
}

}  // namespace
}  // namespace x11_testing
