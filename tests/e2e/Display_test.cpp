// What the program does when its X display cannot be had or goes away: one line on standard error and a
// non-zero exit, never an abort and never a process that lives on without a screen.
#include "tests/e2e/RunningProgram.h"
#include "tests/support/PollUntil.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <sys/wait.h>

using e2e::RunningProgram;
using testing_support::PollUntil;

namespace {

struct Outcome {
  int exitCode = -1;  // -1 when the program did not exit normally (a signal)
  std::string output;
};

Outcome RunWithDisplay(const std::string& display) {
  const std::string command = "env DISPLAY='" + display + "' " + ORBILUX_BINARY + " 2>&1";
  Outcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) outcome.output.append(buffer, n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

// The lines that speak of the display going away: the program's own, or Qt's when its connection notices
// first. (Qt also writes unrelated notes, about XDG_RUNTIME_DIR for one.)
size_t LinesAboutTheDisplay(const std::string& text) {
  size_t lines = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    lines += line.find("X display") != std::string::npos || line.find("X11 connection") != std::string::npos;
    start = end + 1;
  }
  return lines;
}

TEST(EndToEndDisplay, AnUnusableDisplayGivesOneLineAndExitCodeOne) {
  // A name that is no display at all, and a display number no server listens on.
  for (const std::string display : {"nonsense", ":97531", "unix:97531.0"}) {
    const Outcome outcome = RunWithDisplay(display);
    EXPECT_EQ(outcome.exitCode, 1) << display << ": " << outcome.output;
    EXPECT_EQ(outcome.output, "orbilux: cannot open the X display " + display + "\n");
  }
}

class EndToEndLostDisplay : public ::testing::Test {
 protected:
  // Starts the program and waits until its hotkeys are grabbed: start-up has come that far.
  void StartProgram() {
    program.Start();
    ASSERT_TRUE(PollUntil([&] {
      return program.X().GrabbedElsewhere({XK_Shift_L, XK_Control_L, XK_s});
    })) << program.Output();
  }

  // The exit code once the program has ended by itself, or -999 when it is still running.
  int ExitCodeAfterItEnds() {
    if (!PollUntil([&] { return !program.Running(); })) return -999;
    return program.Stop();
  }

  RunningProgram program{800, 600};
};

// xkill closes the connection of the client that made the window, and the ring window belongs to the
// desktop's own connection, not Qt's: the program must notice by itself.
TEST_F(EndToEndLostDisplay, KillingTheRingWindowsClientEndsTheProgramWithOneLine) {
  StartProgram();
  auto& x = program.X();
  x.MoveTo(400, 300);
  x.KeyChord({XK_Shift_L, XK_Control_L, XK_p});
  x.MoveTo(410, 310);
  // The ring window lies at the pointer less (30, 28) and is 100 pixels square.
  xcb_window_t ring = 0;
  ASSERT_TRUE(PollUntil([&] {
    x.MoveTo(410, 310);
    for (const auto& w : x.TopLevelWindows())
      if (w.mapped && w.x == 380 && w.y == 282 && w.width == 100 && w.height == 100) ring = w.id;
    return ring != 0;
  })) << program.Output();

  ASSERT_EQ(std::system(("xkill -id " + std::to_string(ring) + " >/dev/null 2>&1").c_str()), 0);
  EXPECT_EQ(ExitCodeAfterItEnds(), 1) << program.Output();
  const std::string output = program.Output();
  EXPECT_NE(output.find("orbilux: lost the connection to the X display :"), std::string::npos) << output;
  EXPECT_EQ(LinesAboutTheDisplay(output), 1u) << output;
}

TEST_F(EndToEndLostDisplay, AServerThatGoesAwayEndsTheProgramWithOneLine) {
  StartProgram();
  program.KillDisplay();
  const int code = ExitCodeAfterItEnds();
  EXPECT_GT(code, 0) << "ended by itself with an error, not by a signal: " << program.Output();
  EXPECT_EQ(LinesAboutTheDisplay(program.Output()), 1u) << program.Output();
}

}  // namespace
