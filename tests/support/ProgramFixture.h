#pragma once

#include "app/Orbilux.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

// The whole program on the virtual desktop with a temporary HOME: the runtime starts every value of the
// program at its start value, Start() creates the application object and raises Open as the framework
// does, and the test drives the desktop and answers dialogs. Nothing waits for real: the runtime's wait
// writes down the time asked for and returns; and the clock stands still at 2011-03-07 09:05:02 local
// time. The update server is one that refuses every connection.
class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture();
  ~ProgramFixture() override;

  // Creates the application object and raises its Open event; answers whether the program goes on.
  bool Start();
  // A new run on a new virtual desktop of this size (logical pixels) and scale, every value of the
  // program back at its start value: the screen must be set before Start.
  void UseScreen(int width, int height, double scale = 1);
  // A new run on a new virtual desktop of the same size and scale.
  void NewRun();
  void ProcessEvents();
  // The runtime's clock, standing still at that local time.
  void FixClock(int year, int month, int day, int hour, int minute, int second);

  // Every wait the program asked for, in seconds, in order; duringWait runs at each (a test looks at
  // the screen then).
  std::vector<double> waits;
  std::function<void()> duringWait;

  TempHome home;
  ScriptedDialogs dialogs;
  std::unique_ptr<desktop::VirtualDesktop> desk;
  std::unique_ptr<framework::Runtime> runtime;
  framework::Ref<Orbilux> app;

 private:
  void NewRuntime(int width, int height, double scale);
  std::chrono::system_clock::time_point now_;
};

}  // namespace testing_support
