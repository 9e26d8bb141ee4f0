// The pointer's listeners are runtime state: those of one runtime hear nothing in the next.
#include "platform/kit/PointerFanOut.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

namespace {

// Listens to the pointer the way every watcher of the kit does: through the runtime's fan-out.
class CountingListener : public desktop::PointerListener {
 public:
  int moves = 0;
  bool Listen() {
    kit::PointerListeners().Add(this);
    return framework::CurrentDesktop().startPointerMonitor(&kit::PointerFanOut());
  }
  void pointerMoved(double, double, bool) override { ++moves; }
  void buttonReleased(double, double, int) override {}
};

TEST(PointerFanOutTest, ListenersLastAsLongAsTheRuntime) {
  testing_support::EnsureQtApp();
  desktop::VirtualDesktop desk({100, 100});
  CountingListener listener;
  {
    framework::Runtime runtime(desk);
    ASSERT_TRUE(listener.Listen());
    desk.movePointer(10, 10);
  }
  EXPECT_EQ(listener.moves, 1);

  framework::Runtime next(desk);
  desk.movePointer(20, 20);
  EXPECT_EQ(listener.moves, 1) << "a listener of the runtime before hears nothing";
}

}  // namespace
