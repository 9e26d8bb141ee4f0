/*
 * Starts outside programs as child processes on the benchmarks' X display, with QT_QPA_PLATFORM
 * set to xcb, XDG_CONFIG_HOME given std::nullopt, and HOME added only when one is passed. Tray
 * owns one trayer process and, when constructed, waits up to ten seconds for the
 * _NET_SYSTEM_TRAY_S0 selection to have an owner. TrayRunning keeps that Tray in a function-local
 * static, so trayer starts once and stays up for the rest of the run.
 */
#include "bench/ProgramProcess.h"

#include "bench/BenchEnvironment.h"
#include "tests/support/PollUntil.h"

#include <chrono>
#include <optional>

namespace bench {

testing_support::ChildProcess StartProgram(const std::vector<std::string>& command, const std::string& home) {
  testing_support::ChildProcess::Options options;
  options.environment = {{"QT_QPA_PLATFORM", "xcb"}, {"XDG_CONFIG_HOME", std::nullopt}};
  if (!home.empty()) options.environment.emplace_back("HOME", home);
  return testing_support::ChildProcess::Start(command, options);
}

namespace {

class Tray {
 public:
  Tray()
      : process_(StartProgram({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                               "--height", "24", "--SetDockType", "false", "--SetPartialStrut", "false"})) {
    up_ = testing_support::PollUntil([] { return User().SelectionOwned("_NET_SYSTEM_TRAY_S0"); },
                                     std::chrono::seconds(10));
  }
  bool Up() const { return up_; }

 private:
  testing_support::ChildProcess process_;
  bool up_ = false;
};

}  // namespace

bool TrayRunning() {
  // Built at the first call; later calls return the stored answer, so a tray that comes up after
  // the ten seconds still reads false.
  static Tray tray;
  return tray.Up();
}

}  // namespace bench
