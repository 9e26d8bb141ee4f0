#pragma once

#include "platform/desktop/x11/X11Desktop.h"
#include "tests/support/PollUntil.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/XUser.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace x11_testing {

using testing_support::PollUntil;

// A private Xvfb, the desktop under test connected to it in this process, and a second client that
// plays the user and reads the screen.
class X11DesktopTest : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 640;
  static constexpr int kScreenHeight = 480;

  X11DesktopTest() {
    testing_support::EnsureQtApp();
    desk = std::make_unique<desktop::X11Desktop>();
  }

  testing_support::XvfbServer xvfb{kScreenWidth, kScreenHeight};
  testing_support::XUser user;
  std::unique_ptr<desktop::X11Desktop> desk;
};

}  // namespace x11_testing
