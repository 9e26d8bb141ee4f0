/*
 * Sets up, and replaces when asked, a run of the program for each test. NewRuntime builds a
 * virtual desktop and a runtime over it, and hooks the runtime's waits to the waits list and its
 * clock to now_. UseScreen and NewRun both rebuild that pair, and Start then creates the
 * application on whichever runtime is current.
 */
#include "tests/support/ProgramFixture.h"

#include "tests/support/HttpTestServers.h"
#include "tests/support/QtTestApp.h"
#include "update/cAutoUpdate.h"

#include <ctime>

namespace testing_support {

ProgramFixture::ProgramFixture() {
  EnsureQtApp();
  FixClock(2011, 3, 7, 9, 5, 2);
  NewRuntime(1440, 900, 1);
}

void ProgramFixture::NewRuntime(int width, int height, double scale) {
  // The old runtime is released first because it was made over the old desktop, which the next
  // line replaces.
  runtime.reset();
  desk = std::make_unique<desktop::VirtualDesktop>(desktop::ScreenSize{width, height}, scale);
  runtime = std::make_unique<framework::Runtime>(*desk);
  runtime->SetWait([this](double seconds) {
    waits.push_back(seconds);
    if (duringWait) duringWait();
  });
  // The lambda reads now_ at each call, so a later FixClock also moves the clock of a runtime that
  // already exists.
  runtime->SetClock([this] { return now_; });
  // A first start checks for updates: tests never reach the configured update server, only one of theirs.
  cAutoUpdate::UpdateHost() = "127.0.0.1:" + std::to_string(RefusingPort());
}

void ProgramFixture::FixClock(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  now_ = std::chrono::system_clock::from_time_t(std::mktime(&local));
}

ProgramFixture::~ProgramFixture() {
  app = nullptr;
  runtime.reset();
  desk.reset();
}

void ProgramFixture::UseScreen(int width, int height, double scale) { NewRuntime(width, height, scale); }

void ProgramFixture::NewRun() {
  const desktop::ScreenSize size = desk->mainScreenSize();
  NewRuntime(size.width, size.height, desk->scale().factor);
}

bool ProgramFixture::Start() {
  app = framework::New<Orbilux>();
  return runtime->Start(app);
}

void ProgramFixture::ProcessEvents() { testing_support::ProcessEvents(); }

}  // namespace testing_support
