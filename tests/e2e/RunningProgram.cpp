#include "tests/e2e/RunningProgram.h"

#include "tests/support/PollUntil.h"
#include "tests/support/TempHome.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

namespace e2e {
namespace {

pid_t Spawn(const std::vector<std::string>& args, const std::string& logPath) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(logPath.empty() ? "/dev/null" : logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

void End(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(20000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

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
  if (!exited_) End(program_);
  End(tray_);
  End(windowManager_);
  x_.reset();
}

void RunningProgram::StartWindowManager() {
  windowManager_ = Spawn({"openbox", "--sm-disable"}, "");
  // Up once it holds the window manager selection of the screen.
  testing_support::PollUntil([&] { return x_->SelectionOwned("WM_S0"); });
}

void RunningProgram::StartTray() {
  // A tray for the status item, as on a user's desktop.
  tray_ = Spawn({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
                 "--SetDockType", "false", "--SetPartialStrut", "false"},
                "");
}

void RunningProgram::KeepWindowsAway() {
  testing_support::WriteFile(GeneralSettings(),
                             "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
                             "<pControlPanel>FALSE</pControlPanel>\n");
}

void RunningProgram::Start() {
  exited_ = false;
  exitStatus_ = 0;
  unsetenv("QT_QPA_PLATFORM");
  program_ = Spawn({ORBILUX_BINARY}, log_.string());
}

bool RunningProgram::Running() {
  if (exited_) return false;
  int status = 0;
  if (waitpid(program_, &status, WNOHANG) == program_) {
    exited_ = true;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return false;
  }
  return true;
}

int RunningProgram::Stop() {
  if (Running()) {
    kill(program_, SIGTERM);
    int status = 0;
    waitpid(program_, &status, 0);
    exited_ = true;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  return exitStatus_;
}

std::string RunningProgram::Output() { return testing_support::ReadFile(log_); }

}  // namespace e2e
