// The desktop's event handling as a whole: events that a handler's nested event loop must see, and X
// errors of requests nobody checks.
#include "platform/desktop/x11/X11Connection.h"
#include "tests/x11/X11DesktopFixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace x11_testing {
namespace {

constexpr uint32_t kShiftL = 0xffe1, kControlL = 0xffe3;
constexpr uint32_t kP = 0x70, kS = 0x73;

// A hotkey whose handler opens a "modal dialog": a nested event loop, in which the user does what
// whileOpen says before the dialog closes.
struct ModalListener : desktop::HotkeyListener {
  void hotkeyPressed(int id) override {
    ids.push_back(id);
    if (id != 1 || !whileOpen) return;
    const std::function<void()> body = std::exchange(whileOpen, nullptr);
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      body();
      loop.quit();
    });
    loop.exec();
    closed = true;
  }
  void hotkeyLost(int) override {}
  std::vector<int> ids;
  std::function<void()> whileOpen;
  bool closed = false;
};

struct Pointer : desktop::PointerListener {
  void pointerMoved(double x, double, bool) override { xs.push_back(static_cast<int>(x)); }
  void buttonReleased(double, double, int) override {}
  std::vector<int> xs;
};

void Chord(testing_support::XUser& user, uint32_t key) {
  user.Key(kShiftL, true);
  user.Key(kControlL, true);
  user.TapKey(key);
  user.Key(kControlL, false);
  user.Key(kShiftL, false);
}

using X11EventPumpTest = X11DesktopTest;

TEST_F(X11EventPumpTest, ANestedLoopOpenedFromAnEventKeepsGettingEventsAndTheOuterOneGoesOn) {
  ModalListener hotkeys;
  Pointer pointer;
  desk->setHotkeyListener(&hotkeys);
  ASSERT_TRUE(desk->registerHotkey(1, {kP, desktop::kShift | desktop::kControl}));
  ASSERT_TRUE(desk->registerHotkey(2, {kS, desktop::kShift | desktop::kControl}));
  ASSERT_TRUE(desk->startPointerMonitor(&pointer));

  // While the dialog is up, the first event's handling has not ended: pointer reports and hotkeys
  // still come.
  bool movedInside = false, pressedInside = false;
  hotkeys.whileOpen = [&] {
    user.MoveTo(123, 45);
    movedInside = PollUntil([&] { return !pointer.xs.empty() && pointer.xs.back() == 123; });
    Chord(user, kS);
    pressedInside = PollUntil([&] { return hotkeys.ids.size() == 2; });
  };
  Chord(user, kP);
  ASSERT_TRUE(PollUntil([&] { return hotkeys.closed; }));
  EXPECT_TRUE(movedInside);
  EXPECT_TRUE(pressedInside);

  // Afterwards everything goes on as before.
  Chord(user, kS);
  user.MoveTo(321, 45);
  ASSERT_TRUE(PollUntil([&] { return hotkeys.ids.size() == 3 && pointer.xs.back() == 321; }));
  EXPECT_EQ(hotkeys.ids, (std::vector<int>{1, 2, 2}));
}

// A handler that waits for a reply makes xcb read whatever came before it into its queue, and the socket
// has nothing left to announce it: the hotkey pressed meanwhile is still handled at once, with no further
// input to wake the desktop.
TEST_F(X11EventPumpTest, AnEventReadWhileAHandlerWaitedForAReplyIsHandled) {
  struct WaitingPointer : desktop::PointerListener {
    void pointerMoved(double, double, bool) override {
      if (whileHandling && std::exchange(first, false)) whileHandling();
    }
    void buttonReleased(double, double, int) override {}
    bool first = true;
    std::function<void()> whileHandling;
  } pointer;
  ModalListener hotkeys;
  desk->setHotkeyListener(&hotkeys);
  ASSERT_TRUE(desk->registerHotkey(2, {kS, desktop::kShift | desktop::kControl}));
  ASSERT_TRUE(desk->startPointerMonitor(&pointer));
  // The setting up left the desktop a drain to do (which reports where the pointer is), which would take
  // the movement before the socket notifier does: the movement must come through the notifier, which then
  // has nothing more to announce.
  QCoreApplication::processEvents();
  pointer.whileHandling = [&] {
    Chord(user, kS);  // done by the server once this returns
    desk->sync();
  };
  user.MoveTo(200, 100);
  EXPECT_TRUE(PollUntil([&] { return hotkeys.ids.size() == 1; }, std::chrono::seconds(5)));
}

TEST(X11ErrorTextTest, NamesTheErrorAndTheRequest) {
  xcb_generic_error_t error{};
  error.error_code = 3;
  error.major_code = 8;
  error.resource_id = 0x1234;
  error.sequence = 42;
  EXPECT_EQ(desktop::ErrorText(error),
            "orbilux: X error 3 (BadWindow) on request 8.0, resource 0x1234, sequence 42");
  error.error_code = 150;  // an extension's
  error.major_code = 130;
  error.minor_code = 3;
  EXPECT_EQ(desktop::ErrorText(error), "orbilux: X error 150 on request 130.3, resource 0x1234, sequence 42");
}

// Errors of unchecked requests reach the report (standard error in debug builds) as they are drained.
TEST(X11ErrorReportTest, AnUncheckedRequestsErrorIsReported) {
  testing_support::EnsureQtApp();
  testing_support::XvfbServer xvfb{320, 240};
  const auto connection = desktop::X11Desktop::Connect();
  desktop::X11Desktop desk(connection);
  std::vector<std::string> lines;
  connection->setErrorReport([&](const std::string& line) { lines.push_back(line); });
  xcb_map_window(connection->get(), 0x7fffffff);  // no such window
  connection->flush();
  ASSERT_TRUE(PollUntil([&] { return !lines.empty(); }));
  EXPECT_EQ(lines.front().rfind("orbilux: X error 3 (BadWindow) on request 8.0, resource 0x7fffffff", 0), 0u)
      << lines.front();
}

}  // namespace
}  // namespace x11_testing
