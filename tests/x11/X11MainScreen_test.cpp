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
    const std::string xrandr = "xrandr --display " + xvfb.Display();
    EXPECT_EQ(std::system((xrandr + " --setmonitor left 640/170x480/127+0+0 none").c_str()), 0);
    EXPECT_EQ(std::system((xrandr + " --setmonitor '*right' 640/170x480/127+640+0 none").c_str()), 0);
    user.CreateWindow(0, 0, 640, 480, 0xff0000);
    user.CreateWindow(640, 0, 640, 480, 0x00ff00);
    desk = std::make_unique<desktop::X11Desktop>();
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

}  // namespace
}  // namespace x11_testing
