#include "tests/e2e/ProgramOnScreen.h"
#include "tests/e2e/RunningProgram.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempHome.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>

using e2e::RunningProgram;
using testing_support::PollUntil;
using testing_support::ReadFile;
using testing_support::WriteFile;

TEST(EndToEndStartup, FreshHomeGetsTheDefaultGeneralSettingsAndTheProgramKeepsRunning) {
  RunningProgram program;
  program.Start();
  ASSERT_TRUE(PollUntil([&] { return ReadFile(program.GeneralSettings()).size() >= 100; }))
      << program.Output();
  EXPECT_EQ(ReadFile(program.GeneralSettings()),
            "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n"
            "<pControlPanel>TRUE</pControlPanel>\n");
  // Still there after the X server has handled a round trip of ours and the program had time to fail.
  EXPECT_FALSE(PollUntil([&] { return !program.Running(); }, std::chrono::milliseconds(1500)))
      << program.Output();
}

// What only a download, a save or an icon the user hardly ever sees needs waits for that first use: none
// of it is in the program's memory once its control panel is up.
TEST(EndToEndStartup, ThePanelComesUpWithoutWhatWaitsForItsFirstUse) {
  RunningProgram program{RunningProgram::Session{.windowManager = true}};
  program.Start();
  e2e::WaitForStatusIcon(program);
  e2e::WaitForControlPanel(program);
  const std::string mapped = program.MemoryMap();
  ASSERT_NE(mapped.find("libQt6Widgets"), std::string::npos) << "the map of the running program";
  const struct {
    const char* file;
    const char* what;
  } waiting[] = {
      {"libQt6Network", "the network library (the first download loads it)"},
      {"liborbilux_http", "the HTTP module (the first download)"},
      {"libjpeg", "libjpeg (the JPEG module, for each picture read or saved)"},
      {"liborbilux_jpeg", "the JPEG module (for each picture read or saved)"},
      {"/imageformats/", "Qt's image plug-ins (a menu bar's extension icon, when it shows)"},
  };
  for (const auto& part : waiting) EXPECT_EQ(mapped.find(part.file), std::string::npos) << part.what;
}

TEST(EndToEndStartup, AnExistingGeneralFileIsLeftAsItWas) {
  RunningProgram program;
  const std::string mine =
      "<pZoomSize>640</pZoomSize>\r\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\r\n"
      "<pControlPanel>FALSE</pControlPanel>\r\n";
  WriteFile(program.GeneralSettings(), mine);
  const auto before = std::filesystem::last_write_time(program.GeneralSettings());
  program.Start();
  EXPECT_FALSE(PollUntil([&] { return !program.Running(); }, std::chrono::milliseconds(1500)))
      << program.Output();
  EXPECT_EQ(ReadFile(program.GeneralSettings()), mine);
  EXPECT_EQ(std::filesystem::last_write_time(program.GeneralSettings()), before);
}

TEST(EndToEndStartup, WithoutADisplayItSaysSoAndFails) {
  const std::string command = std::string("env -u DISPLAY ") + ORBILUX_BINARY + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[512] = {};
  const size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
  const int status = pclose(pipe);
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(std::string(buffer, n).find("no X display"), std::string::npos) << buffer;
}

// A second start in the same session (a launcher clicked twice, an autostart entry listed twice) finds
// the first and ends at once, having said so in one line: no window, no icon, no warning about
// combinations the first one holds. The first one goes on as before.
TEST(EndToEndStartup, ASecondStartShowsNothingAndLeavesTheFirstAsItWas) {
  RunningProgram program{RunningProgram::Session{.windowManager = true}};
  WriteFile(program.GeneralSettings(),
            "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
            "<pControlPanel>TRUE</pControlPanel>\n");
  program.Start();
  auto& x = program.X();
  e2e::WaitForStatusIcon(program);
  e2e::WaitForControlPanel(program);
  ASSERT_TRUE(PollUntil([&] {
    return x.GrabbedElsewhere({XK_Shift_L, XK_Control_L, XK_s});
  })) << program.Output();
  const auto shown = [&] {
    std::set<xcb_window_t> windows;
    for (const auto& w : x.TopLevelWindows())
      if (w.mapped) windows.insert(w.id);
    for (const auto& w : x.EmbeddedWindowsOfClass("orbilux")) windows.insert(w.id);
    return windows;
  };
  const std::set<xcb_window_t> before = shown();

  const auto said = program.Home().Path() / "second.log";
  auto second = testing_support::ChildProcess::Start(
      {ORBILUX_BINARY}, {.environment = {{"QT_QPA_PLATFORM", std::nullopt}}, .output = said});
  // Whatever it shows while it runs is seen here.
  std::set<xcb_window_t> seen;
  const bool ended = PollUntil([&] {
    for (xcb_window_t w : shown())
      if (!before.contains(w)) seen.insert(w);
    return !second.Running();
  });
  ASSERT_TRUE(ended) << ReadFile(said);
  EXPECT_EQ(second.ExitStatus(), 0);
  const std::string output = ReadFile(said);
  EXPECT_EQ(std::ranges::count(output, '\n'), 1) << output;
  EXPECT_TRUE(output.ends_with("\n")) << output;
  EXPECT_TRUE(seen.empty()) << seen.size() << " windows or icons shown by the second start";
  EXPECT_EQ(shown(), before);

  EXPECT_TRUE(program.Running());
  e2e::SwitchRingOn(program);
  EXPECT_TRUE(program.Running()) << program.Output();
}
