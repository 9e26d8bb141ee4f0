#include "tests/e2e/RunningProgram.h"

#include "tests/support/PollUntil.h"
#include "tests/support/TempHome.h"

#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <string>

namespace e2e {
namespace {

// What the program, the tray and the window manager get after SIGTERM before they are killed.
constexpr std::chrono::seconds kGrace{2};

}  // namespace

RunningProgram::RunningProgram(int width, int height)
    : RunningProgram(Session{.width = width, .height = height}) {}

RunningProgram::RunningProgram(const Session& session) : xvfb_(session.width, session.height) {
  x_ = std::make_unique<testing_support::XUser>();
  log_ = home_.Path() / "orbilux.log";
  if (session.windowManager) StartWindowManager();
  if (session.tray) StartTray();
}

RunningProgram::~RunningProgram() {
  program_.Terminate(kGrace);
  tray_.Terminate(kGrace);
  windowManager_.Terminate(kGrace);
  x_.reset();
}

void RunningProgram::StartWindowManager() {
  windowManager_ = testing_support::ChildProcess::Start({"openbox", "--sm-disable"});
  // Up once it holds the window manager selection of the screen.
  testing_support::PollUntil([&] { return x_->SelectionOwned("WM_S0"); });
}

void RunningProgram::StartTray() {
  // A tray for the status item, as on a user's desktop. Of a fixed width: a tray as wide as its icons
  // (trayer's "request") has to grow and move when an icon docks, and under load trayer now and then
  // stays one pixel wide at the screen's corner with the icon docked inside it, out of sight.
  tray_ = testing_support::ChildProcess::Start({"trayer", "--edge", "top", "--align", "right", "--widthtype",
                                                "pixel", "--width", "120", "--height", "24", "--SetDockType",
                                                "false", "--SetPartialStrut", "false"});
  // Up once it holds the tray selection of the screen: a program started before that waits only a few
  // seconds for a tray and then warns that it has none, which a loaded machine can make happen.
  testing_support::PollUntil([&] { return x_->SelectionOwned("_NET_SYSTEM_TRAY_S0"); });
}

void RunningProgram::SetXftDpi(int dpi) {
  const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
  x_->SetTextProperty(x_->Root(), XCB_ATOM_RESOURCE_MANAGER, resources);
}

void RunningProgram::KeepWindowsAway() {
  testing_support::WriteFile(GeneralSettings(),
                             "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
                             "<pControlPanel>FALSE</pControlPanel>\n");
}

void RunningProgram::Start() { Start(ORBILUX_BINARY); }

void RunningProgram::Start(const std::filesystem::path& binary) {
  // A start after the last one ended, under a window manager: the server gives the new program the old
  // one's window ids, and a window manager that has not yet let go of the old panel would put the new one
  // in its frame, at the old place and size. Wait until the old windows are gone, then until the window
  // manager has seen them go.
  if (started_ && windowManager_.Running()) {
    testing_support::PollUntil([&] { return x_->WindowsOfClass("orbilux").empty(); });
    x_->RoundTripWithWindowManager();
  }
  started_ = true;
  // The program shows real windows on the server, whatever platform the tests' own Qt uses.
  program_ = testing_support::ChildProcess::Start(
      {binary.string()}, {.environment = {{"QT_QPA_PLATFORM", std::nullopt}}, .output = log_});
}

bool RunningProgram::Running() { return program_.Running(); }

// Long enough for an orderly quit on a loaded machine; a program that hangs is killed and reported
// with -SIGKILL instead of hanging the test.
int RunningProgram::Stop() { return program_.Terminate(std::chrono::seconds(30)); }

int RunningProgram::EndWith(int signal) {
  if (!program_.Running()) return program_.ExitStatus();
  program_.Signal(signal);
  if (!program_.WaitFor(std::chrono::seconds(30))) return program_.Kill();
  return program_.ExitStatus();
}

std::string RunningProgram::Output() { return testing_support::ReadFile(log_); }

std::string RunningProgram::MemoryMap() {
  return testing_support::ReadFile("/proc/" + std::to_string(program_.Pid()) + "/maps");
}

}  // namespace e2e
