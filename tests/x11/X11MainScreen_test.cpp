// A monitor layout whose primary monitor does not start at the root's origin: the desktop's positions are
// the main screen's, for overlays, pointer reports and captures alike.
#include "platform/desktop/x11/X11Desktop.h"
#include "tests/support/PollUntil.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/XUser.h"
#include "tests/support/XvfbServer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace x11_testing {
using testing_support::PollUntil;

namespace {

struct RecordingPointer : desktop::PointerListener {
  void pointerMoved(double x, double y, bool) override { moves.push_back({x, y}); }
  void buttonReleased(double, double, int) override {}
  std::vector<std::pair<double, double>> moves;
};

struct RecordingHandler : desktop::OverlayInputHandler {
  void overlayMouse(const desktop::OverlayMouseEvent& event) override { events.push_back(event); }
  std::vector<desktop::OverlayMouseEvent> events;
};

// Two monitors side by side, the primary one on the right at root (640, 0); a red window fills the left
// one and a green one the right one.
class X11MainScreenTest : public ::testing::Test {
 protected:
  X11MainScreenTest() {
    testing_support::EnsureQtApp();
    Xrandr("--setmonitor left 640/170x480/127+0+0 none");
    Xrandr("--setmonitor '*right' 640/170x480/127+640+0 none");
    user.CreateWindow(0, 0, 640, 480, 0xff0000);
    user.CreateWindow(640, 0, 640, 480, 0x00ff00);
    desk = std::make_unique<desktop::X11Desktop>();
  }

  // Monitors declared with --setmonitor (a leading * makes one the primary one) lie where they are told.
  void Xrandr(const std::string& arguments) {
    const std::string command = "xrandr --display " + xvfb.Display() + " " + arguments;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

  testing_support::XvfbServer xvfb{1280, 480};
  testing_support::XUser user;
  std::unique_ptr<desktop::X11Desktop> desk;
};

TEST_F(X11MainScreenTest, PositionsAreThePrimaryMonitorsOnes) {
  const desktop::ScreenSize size = desk->mainScreenSize();
  EXPECT_EQ(size.width, 640);
  EXPECT_EQ(size.height, 480);

  // A capture of the main screen's top left reads the right-hand monitor.
  EXPECT_EQ(desk->capture({0, 0, 4, 4}).pixel(0, 0), 0xff00ff00u);
  EXPECT_EQ(desk->capture({-2, 0, 4, 4}).pixel(0, 0), 0xffff0000u) << "left of it lies the other monitor";

  // An overlay at main-screen (10, 20) shows at root (650, 20), and its events come in main-screen terms.
  auto overlay = desk->createOverlay({10, 20, 40, 40});
  RecordingHandler handler;
  overlay->setInputHandler(&handler);
  overlay->show();
  QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::blue);
  overlay->present(picture);
  ASSERT_TRUE(PollUntil([&] { return user.Screenshot(650, 20, 1, 1).pixel(0, 0) == 0xff0000ffu; }));
  EXPECT_EQ(user.Screenshot(10, 20, 1, 1).pixel(0, 0), 0xffff0000u);
  user.MoveTo(660, 30);
  user.Button(1, true);
  user.Button(1, false);
  ASSERT_TRUE(PollUntil([&] {
    return !handler.events.empty() && handler.events.back().kind != desktop::OverlayMouseEvent::Kind::Move;
  }));
  EXPECT_EQ(handler.events.back().x, 20);
  EXPECT_EQ(handler.events.back().y, 30);

  // Moving it keeps to the same translation.
  overlay->setGeometry({100, 200, 40, 40});
  ASSERT_TRUE(PollUntil([&] { return user.Screenshot(740, 200, 1, 1).pixel(0, 0) == 0xff0000ffu; }));

  // Pointer reports: root (700, 100) is main-screen (60, 100); the other monitor is to the left of it.
  RecordingPointer pointer;
  ASSERT_TRUE(desk->startPointerMonitor(&pointer));
  user.MoveTo(700, 100);
  ASSERT_TRUE(PollUntil([&] { return !pointer.moves.empty() && pointer.moves.back().first == 60; }));
  EXPECT_EQ(pointer.moves.back().second, 100);
  user.MoveTo(100, 100);
  ASSERT_TRUE(PollUntil([&] { return pointer.moves.back().first == -540; }));
}

// The layout is read again when RandR reports a change while the program runs: the main screen moves to
// the new primary monitor, with its size, for captures, pointer reports and overlays made after it.
TEST_F(X11MainScreenTest, FollowsTheLayoutWhenTheMonitorsChange) {
  RecordingPointer pointer;
  ASSERT_TRUE(desk->startPointerMonitor(&pointer));
  Xrandr("--delmonitor right");
  Xrandr("--delmonitor left");
  Xrandr("--setmonitor '*left' 320/85x240/63+0+0 none");
  Xrandr("--setmonitor right 640/170x480/127+640+0 none");
  // The server tells nothing of declared monitors; a change of the outputs' primary is told, and the
  // whole list is read again then (the left monitor comes first of the primary ones).
  Xrandr("--output screen --primary");
  ASSERT_TRUE(PollUntil([&] { return desk->mainScreenSize().width == 320; }));
  EXPECT_EQ(desk->mainScreenSize().height, 240);
  EXPECT_EQ(desk->capture({0, 0, 4, 4}).pixel(0, 0), 0xffff0000u);
  EXPECT_EQ(desk->capture({640, 0, 4, 4}).pixel(0, 0), 0xff00ff00u) << "the root's origin is the main screen's";

  user.MoveTo(700, 100);
  ASSERT_TRUE(PollUntil([&] { return !pointer.moves.empty() && pointer.moves.back().first == 700; }));
  EXPECT_EQ(pointer.moves.back().second, 100);

  auto overlay = desk->createOverlay({10, 20, 40, 40});
  overlay->show();
  QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::blue);
  overlay->present(picture);
  ASSERT_TRUE(PollUntil([&] { return user.Screenshot(10, 20, 1, 1).pixel(0, 0) == 0xff0000ffu; }));
}

}  // namespace
}  // namespace x11_testing
