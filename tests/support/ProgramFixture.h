#pragma once

#include "app/Orbilux.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

// The whole program on the virtual desktop with a temporary HOME: the module globals get their program
// start values, Start() creates the application object and raises Open as the framework does, and the
// test drives the desktop and answers dialogs.
class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture();
  ~ProgramFixture() override;

  // Creates the application object and raises its Open event; answers whether the program goes on.
  bool Start();
  // The screen size must be set before Start.
  void UseScreen(int width, int height);
  void ProcessEvents();

  TempHome home;
  ScriptedDialogs dialogs;
  std::unique_ptr<desktop::VirtualDesktop> desk;
  std::unique_ptr<framework::Runtime> runtime;
  framework::Ref<Orbilux> app;
};

// Puts every module value back to what it is when the program is loaded.
void ResetProgramGlobals();

}  // namespace testing_support
