#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {
namespace {

// The environment is put together before the fork: between fork and exec the child of a process with
// threads may only make async-signal-safe calls, and setenv is not one.
std::vector<std::string> Environment(const ChildProcess::Options& options) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    bool changed = false;
    for (const auto& change : options.environment) changed = changed || change.first == name;
    if (!changed) result.emplace_back(text);
  }
  for (const auto& [name, value] : options.environment)
    if (value) result.push_back(name + "=" + *value);
  return result;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildProcess ChildProcess::Start(const std::vector<std::string>& command, const Options& options) {
  if (command.empty()) throw std::invalid_argument("no command to start");
  std::vector<std::string> arguments = command;
  std::vector<std::string> environment = Environment(options);
  const std::vector<char*> argv = Pointers(arguments);
  const std::vector<char*> envp = Pointers(environment);

  const std::string outputPath = options.output.empty() ? "/dev/null" : options.output.string();
  const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (output < 0) throw std::runtime_error("cannot open " + outputPath + ": " + std::strerror(errno));
  // The child writes the errno of a failed exec here; a successful exec closes it unwritten.
  int failure[2];
  if (::pipe2(failure, O_CLOEXEC) != 0) {
    ::close(output);
    throw std::runtime_error("pipe failed");
  }

  const pid_t pid = ::fork();
  if (pid == 0) {
    if (options.newProcessGroup) ::setpgid(0, 0);
    ::dup2(options.standardOutput >= 0 ? options.standardOutput : output, STDOUT_FILENO);
    if (!options.keepStandardError) ::dup2(output, STDERR_FILENO);
    for (const int fd : options.inherit) ::fcntl(fd, F_SETFD, 0);
    // Signals blocked in the starting thread would stay blocked in the program.
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    // And ignored ones ignored: a test run under nohup, or in the background of a script, would start a
    // program that outlives SIGHUP or SIGINT, as it should there, but not as the test expects.
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) ::signal(signal, SIG_DFL);
    ::execvpe(argv[0], argv.data(), envp.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t n = ::write(failure[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(output);
  ::close(failure[1]);
  if (pid < 0) {
    ::close(failure[0]);
    throw std::runtime_error("fork failed");
  }
  ChildProcess child;
  child.pid_ = pid;
  child.group_ = options.newProcessGroup;
  child.ended_ = false;
  // Also here, so that no signal to the group can come before the child has made it.
  if (options.newProcessGroup) ::setpgid(pid, pid);

  int error = 0;
  ssize_t got;
  while ((got = ::read(failure[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(failure[0]);
  if (got > 0) {
    child.Reap(true);
    throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(error));
  }
  return child;
}

ChildProcess ChildProcess::Start(const std::vector<std::string>& command) { return Start(command, {}); }

ChildProcess::~ChildProcess() { Terminate(); }

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), group_(other.group_), ended_(other.ended_), exitStatus_(other.exitStatus_) {
  other.pid_ = -1;
  other.ended_ = true;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    Terminate();
    pid_ = other.pid_;
    group_ = other.group_;
    ended_ = other.ended_;
    exitStatus_ = other.exitStatus_;
    other.pid_ = -1;
    other.ended_ = true;
  }
  return *this;
}

bool ChildProcess::Running() { return !ended_ && !Reap(false); }

bool ChildProcess::WaitFor(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (Running()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

int ChildProcess::Terminate(std::chrono::milliseconds grace) {
  if (ended_) return exitStatus_;
  Signal(SIGTERM);
  if (!WaitFor(grace)) return Kill();
  return exitStatus_;
}

int ChildProcess::Kill() {
  if (ended_) return exitStatus_;
  Signal(SIGKILL);
  Reap(true);
  return exitStatus_;
}

void ChildProcess::Signal(int signal) const { ::kill(group_ ? -pid_ : pid_, signal); }

bool ChildProcess::Reap(bool block) {
  int status = 0;
  pid_t got;
  while ((got = ::waitpid(pid_, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
  }
  if (got == 0) return false;
  ended_ = true;
  if (got == pid_) exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return true;
}

}  // namespace testing_support
