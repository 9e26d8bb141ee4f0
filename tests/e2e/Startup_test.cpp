#include "tests/e2e/RunningProgram.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>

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

TEST(EndToEndStartup, AnExistingGeneralFileIsLeftAsItWas) {
  RunningProgram program;
  const std::string mine = "<pZoomSize>640</pZoomSize>\r\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\r\n"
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
