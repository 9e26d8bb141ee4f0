#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace testing_support {

// A program that a test or a benchmark starts and owns: it ends (SIGTERM, then SIGKILL after a grace)
// when the object goes, at the latest. Move-only.
class ChildProcess {
 public:
  struct Options {
    // Changes to the program's environment only: a value sets the variable, nullopt removes it.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment = {};
    // Standard output and error are appended to this file; empty: they are dropped.
    std::filesystem::path output = {};
    // When given, standard output goes to this descriptor instead (say the write end of a pipe that
    // the caller reads); standard error still goes to `output`.
    int standardOutput = -1;
    // Standard error stays the caller's instead, so that a server's complaints show in the test's log.
    bool keepStandardError = false;
    // Descriptors the program keeps although they are close-on-exec (say one it is told to write to).
    std::vector<int> inherit = {};
    // The program leads a process group of its own, and every signal goes to the whole group, so that
    // what it starts ends with it.
    bool newProcessGroup = false;
  };

  // Starts the command (looked up on the PATH); throws when it cannot be started at all, so that a
  // missing program is named rather than seen as one that does nothing.
  static ChildProcess Start(const std::vector<std::string>& command, const Options& options);
  static ChildProcess Start(const std::vector<std::string>& command);

  ChildProcess() = default;  // nothing started
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;

  pid_t Pid() const { return pid_; }
  // Whether it is still running; once it has ended its exit status is kept.
  bool Running();
  // Waits until it has ended or the time has passed; answers whether it has ended.
  bool WaitFor(std::chrono::milliseconds limit);
  // SIGTERM, and SIGKILL when it has not ended within the grace; answers its exit status.
  int Terminate(std::chrono::milliseconds grace = std::chrono::seconds(5));
  // SIGKILL at once, as a crash would; answers its exit status.
  int Kill();
  // Sends the signal (to the whole group when it leads one).
  void Signal(int signal) const;
  // Its exit code, or minus the signal that ended it; 0 while it runs or when nothing was started.
  int ExitStatus() const { return exitStatus_; }

 private:
  bool Reap(bool block);

  pid_t pid_ = -1;
  bool group_ = false;
  bool ended_ = true;
  int exitStatus_ = 0;
};

}  // namespace testing_support
