// The harness's child processes: every server, tray, window manager and program of the end-to-end tests
// and the benchmarks is started and ended through them, and a test that misreads an exit status or
// leaves a process behind would be wrong about the program.
#include "tests/support/ChildProcess.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <unistd.h>

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::PollUntil;
using testing_support::ReadFile;

TEST(ChildProcess, ReportsTheExitCodeOrMinusTheSignal) {
  const struct {
    const char* script;
    int status;
  } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -KILL $$", -9}, {"kill -TERM $$", -15}};
  for (const auto& c : cases) {
    ChildProcess child = ChildProcess::Start({"sh", "-c", c.script});
    ASSERT_TRUE(child.WaitFor(10s)) << c.script;
    EXPECT_FALSE(child.Running()) << c.script;
    EXPECT_EQ(child.ExitStatus(), c.status) << c.script;
    EXPECT_EQ(child.Terminate(), c.status) << c.script << ": an ended process is not signalled again";
  }
}

TEST(ChildProcess, ChangesOnlyTheChildsEnvironmentAndAppendsItsOutputToTheFile) {
  testing_support::TempHome home;
  const auto log = home.Path() / "out.log";
  testing_support::WriteFile(log, "before\n");
  setenv("ORBILUX_TEST_REMOVED", "still here", 1);
  ChildProcess child = ChildProcess::Start(
      {"sh", "-c", "echo \"$ORBILUX_TEST_SET ${ORBILUX_TEST_REMOVED-gone}\"; echo err >&2"},
      {.environment = {{"ORBILUX_TEST_SET", "set"}, {"ORBILUX_TEST_REMOVED", std::nullopt}}, .output = log});
  ASSERT_TRUE(child.WaitFor(10s));
  EXPECT_EQ(child.ExitStatus(), 0);
  EXPECT_EQ(ReadFile(log), "before\nset gone\nerr\n");
  EXPECT_STREQ(std::getenv("ORBILUX_TEST_REMOVED"), "still here");
  EXPECT_EQ(std::getenv("ORBILUX_TEST_SET"), nullptr);
  unsetenv("ORBILUX_TEST_REMOVED");
}

TEST(ChildProcess, AProgramThatIsNotThereIsNamedAtOnce) {
  const std::string missing = "orbilux-no-such-program";
  try {
    ChildProcess::Start({missing});
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
}

// A process that ignores SIGTERM is killed once the grace is over, and one in a group of its own takes
// what it started with it.
TEST(ChildProcess, TerminateKillsWhatOutlivesTheGraceAndSignalsTheWholeGroup) {
  testing_support::TempHome home;
  const auto log = home.Path() / "out.log";
  ChildProcess stubborn = ChildProcess::Start(
      {"sh", "-c", "trap '' TERM; echo ready; while :; do sleep 0.05; done"}, {.output = log});
  ASSERT_TRUE(PollUntil([&] { return ReadFile(log) == "ready\n"; }));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(stubborn.Terminate(300ms), -9);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);

  const auto pidFile = home.Path() / "grandchild";
  ChildProcess group = ChildProcess::Start(
      {"sh", "-c", "sleep 60 & echo $! > " + pidFile.string() + "; wait"}, {.newProcessGroup = true});
  EXPECT_EQ(getpgid(group.Pid()), group.Pid());
  ASSERT_TRUE(PollUntil([&] { return ReadFile(pidFile).ends_with("\n"); }));
  const pid_t grandchild = std::stoi(ReadFile(pidFile));
  EXPECT_EQ(group.Terminate(), -15);
  // Gone, or a zombie that its new parent has yet to collect.
  EXPECT_TRUE(PollUntil([&] {
    const std::string stat = ReadFile("/proc/" + std::to_string(grandchild) + "/stat");
    return stat.empty() || stat.find(") Z ") != std::string::npos;
  }));
}
