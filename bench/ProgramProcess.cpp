#include "bench/ProgramProcess.h"

#include "bench/BenchEnvironment.h"
#include "tests/support/PollUntil.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace bench {

pid_t StartProgram(const std::vector<std::string>& command, const std::string& home) {
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("QT_QPA_PLATFORM");
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(126);
    std::vector<char*> argv;
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

void EndProgram(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (waitpid(pid, nullptr, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

namespace {

class Tray {
 public:
  Tray()
      : pid_(StartProgram({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                           "--height", "24", "--SetDockType", "false", "--SetPartialStrut", "false"})) {
    up_ = testing_support::PollUntil([] { return User().SelectionOwned("_NET_SYSTEM_TRAY_S0"); },
                                     std::chrono::seconds(10));
  }
  ~Tray() { EndProgram(pid_); }
  bool Up() const { return up_; }

 private:
  pid_t pid_;
  bool up_ = false;
};

}  // namespace

bool TrayRunning() {
  static Tray tray;
  return tray.Up();
}

}  // namespace bench
