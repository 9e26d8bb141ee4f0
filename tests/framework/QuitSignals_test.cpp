// SIGTERM, SIGINT and SIGHUP during a run of the framework: each ends it as Quit does.
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "platform/framework/Window.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

using namespace framework;

namespace {

std::vector<std::string> events;

class wKept : public Window {
 public:
  void Event_Close() override { events.push_back("close"); }
};

class OpeningApp : public Application {
 public:
  explicit OpeningApp(std::function<void()> open) : open_(std::move(open)) {}
  void Event_Open() override { open_(); }

 private:
  std::function<void()> open_;
};

void (*Disposition(int signal))(int) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler;
}

}  // namespace

TEST(QuitSignals, EachEndsTheRunAsQuitDoesWithTheWindowsClosedFirst) {
  testing_support::EnsureQtApp();
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    std::signal(signal, SIG_DFL);  // as a program started from a terminal has it
    events.clear();
    desktop::VirtualDesktop desk;
    Runtime runtime(desk);
    const auto app = New<OpeningApp>([signal] {
      OpenWindow(New<wKept>());
      // Without a handler of the framework's, this would end the test's process here.
      std::raise(signal);
      events.push_back("start-up goes on to its end");
    });
    EXPECT_EQ(runtime.Run(app), 0) << signal;
    EXPECT_EQ(events, (std::vector<std::string>{"start-up goes on to its end", "close"})) << signal;
    EXPECT_TRUE(OpenWindows().empty()) << signal;
    EXPECT_EQ(Disposition(signal), SIG_DFL) << signal << ": put back as it was found";
  }
}

// nohup, or a job in the background of a script: the one who started the program wants it to outlive
// that signal.
TEST(QuitSignals, ASignalThatTheProgramWasStartedWithIgnoredStaysIgnored) {
  testing_support::EnsureQtApp();
  std::signal(SIGHUP, SIG_IGN);
  std::signal(SIGTERM, SIG_DFL);
  desktop::VirtualDesktop desk;
  Runtime runtime(desk);
  void (*hangUp)(int) = nullptr;
  void (*terminate)(int) = nullptr;
  const auto app = New<OpeningApp>([&] {
    hangUp = Disposition(SIGHUP);
    terminate = Disposition(SIGTERM);
    Quit(0);
  });
  EXPECT_EQ(runtime.Run(app), 0);
  EXPECT_EQ(hangUp, SIG_IGN);
  EXPECT_NE(terminate, SIG_DFL);
  EXPECT_NE(terminate, SIG_IGN);
  EXPECT_EQ(Disposition(SIGHUP), SIG_IGN);
  std::signal(SIGHUP, SIG_DFL);
}
