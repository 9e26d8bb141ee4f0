// A runtime value holds what a run sets until the run ends, and every run starts from the start value,
// whether or not the value can be copied.
#include "platform/framework/RuntimeValue.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Runtime.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

framework::RuntimeValue<std::string> gName{"start"};

// Like a cache that guards itself with a lock: no copies.
struct Guarded {
  std::mutex lock;
  std::vector<int> entries;
};
framework::RuntimeValue<Guarded> gGuarded;

TEST(RuntimeValueTest, ARunKeepsWhatItSetsAndEveryRunStartsFromTheStartValue) {
  testing_support::EnsureQtApp();
  desktop::VirtualDesktop desk({100, 100});
  gName = "before any run";
  {
    framework::Runtime runtime(desk);
    EXPECT_EQ(gName, "start") << "a run begins with the start value";
    gName = "set by the run";
    gGuarded->entries.push_back(7);
    EXPECT_EQ(gName, "set by the run");
  }
  EXPECT_EQ(gName, "start") << "and leaves it behind";
  EXPECT_TRUE(gGuarded->entries.empty());
}

}  // namespace
