#include "app/mCodeBaseStd.h"
#include "app/mGeneralSettings.h"
#include "app/mProgramInfo.h"
#include "app/mScreenSettings.h"
#include "platform/framework/Exceptions.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace std::string_literals;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    testing_support::ResetProgramGlobals();
    mProgramInfo::SetConstants();
  }
  ~SettingsTest() override { testing_support::ResetProgramGlobals(); }

  std::filesystem::path General() const { return home.Config() / "OrbiluxGeneralSettings.ini"; }
  std::filesystem::path Screen() const { return home.Config() / "OrbiluxScreenSettings.ini"; }

  testing_support::TempHome home;
};

const char* kDefaults = "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n"
                        "<pControlPanel>TRUE</pControlPanel>\n";

}  // namespace

TEST_F(SettingsTest, PathsAreDirectChildrenOfThePreferencesFolder) {
  EXPECT_EQ(mProgramInfo::pGeneralSettingsFileName, General().string());
  EXPECT_EQ(mProgramInfo::pScreenSettingsFileName, Screen().string());
  const auto first = mProgramInfo::pGeneralSettingsFileName;
  mProgramInfo::SetConstants();
  EXPECT_EQ(mProgramInfo::pGeneralSettingsFileName, first);
}

TEST_F(SettingsTest, PreferencesFolderFollowsXdgConfigHome) {
  const auto elsewhere = home.Path() / "elsewhere";
  setenv("XDG_CONFIG_HOME", elsewhere.c_str(), 1);
  mProgramInfo::SetConstants();
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(mProgramInfo::pGeneralSettingsFileName, (elsewhere / "OrbiluxGeneralSettings.ini").string());
  EXPECT_TRUE(std::filesystem::is_directory(elsewhere)) << "a missing Preferences folder is created";
}

TEST_F(SettingsTest, FirstStartWritesTheThreeDefaultLines) {
  mGeneralSettings::LoadPrefs();
  EXPECT_EQ(ReadFile(General()), kDefaults);
  EXPECT_EQ(mGeneralSettings::pZoomSize, "300");
  EXPECT_EQ(mGeneralSettings::pUpdateAtStartup, "TRUE");
  EXPECT_EQ(mGeneralSettings::pControlPanel, "TRUE");
}

TEST_F(SettingsTest, ReadsEachLineOnlyForItsOwnTag) {
  const struct {
    const char* name;
    std::string file;
    const char* zoom;
    const char* update;
    const char* panel;
  } cases[] = {
      {"plain", "<pZoomSize>550</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pControlPanel>TRUE</pControlPanel>\n",
       "550", "FALSE", "TRUE"},
      {"crlf", "<pZoomSize>550</pZoomSize>\r\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\r\n<pControlPanel>FALSE</pControlPanel>\r\n",
       "550", "FALSE", "FALSE"},
      {"cr only", "<pZoomSize>250</pZoomSize>\r<pUpdateAtStartup>TRUE</pUpdateAtStartup>\r<pControlPanel>FALSE</pControlPanel>",
       "250", "TRUE", "FALSE"},
      {"empty file", "", "", "", ""},
      {"short file", "<pZoomSize>450</pZoomSize>\n", "450", "", ""},
      {"text around tags", "x<pZoomSize>450</pZoomSize>y\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>  \nz", "450", "FALSE", ""},
      {"wrong lines", "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pZoomSize>450</pZoomSize>\n<pControlPanel>FALSE</pControlPanel>\n",
       "", "", "FALSE"},
      {"garbage", "hello\nworld\n\n", "", "", ""},
      {"binary", "\x00\xff\xfe junk\x00\n\x01\x02\n"s, "", "", ""},
      {"huge and negative", "<pZoomSize>99999999999</pZoomSize>\n<pUpdateAtStartup>-5</pUpdateAtStartup>\n", "99999999999", "-5", ""},
  };
  for (const auto& c : cases) {
    WriteFile(General(), c.file);
    mGeneralSettings::LoadPrefs();
    EXPECT_EQ(mGeneralSettings::pZoomSize, c.zoom) << c.name;
    EXPECT_EQ(mGeneralSettings::pUpdateAtStartup, c.update) << c.name;
    EXPECT_EQ(mGeneralSettings::pControlPanel, c.panel) << c.name;
    EXPECT_EQ(ReadFile(General()), c.file) << c.name << ": reading never rewrites the file";
  }
}

TEST_F(SettingsTest, BinaryBytesInsideAnElementAreKeptAsTheyAre) {
  WriteFile(General(), "<pZoomSize>\x01\xff</pZoomSize>\n"s);
  mGeneralSettings::LoadPrefs();
  EXPECT_EQ(mGeneralSettings::pZoomSize, std::string("\x01\xff"));
}

TEST_F(SettingsTest, SavingTwiceGivesTheSameFile) {
  mGeneralSettings::SavePrefs("640", "FALSE", "TRUE");
  const std::string once = ReadFile(General());
  mGeneralSettings::SavePrefs("640", "FALSE", "TRUE");
  EXPECT_EQ(ReadFile(General()), once);
  EXPECT_EQ(once, "<pZoomSize>640</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
                  "<pControlPanel>TRUE</pControlPanel>\n");
}

TEST_F(SettingsTest, ScreenGeometryRoundTripsNegativePositions) {
  mScreenSettings::StoreGeometry(480, 320, -150, -20);
  EXPECT_EQ(ReadFile(Screen()), "<pWinHeight>480</pWinHeight>\n<pWinWidth>320</pWinWidth>\n"
                                "<pWinLeft>-150</pWinLeft>\n<pWinTop>-20</pWinTop>\n");
  mScreenSettings::pWinLeft.clear();
  mScreenSettings::pWinTop.clear();
  mScreenSettings::LoadPrefs();
  EXPECT_EQ(mScreenSettings::pWinLeft, "-150");
  EXPECT_EQ(mScreenSettings::pWinTop, "-20");
  EXPECT_EQ(mScreenSettings::pWinHeight, "480");
}

TEST_F(SettingsTest, MissingScreenFileLeavesTheValuesAsTheyWere) {
  mScreenSettings::pWinLeft = "17";
  mScreenSettings::LoadPrefs();
  EXPECT_EQ(mScreenSettings::pWinLeft, "17");
  EXPECT_FALSE(std::filesystem::exists(Screen())) << "loading never creates the screen file";
}

TEST_F(SettingsTest, AFailedWriteRaisesAndKeepsTheOldFile) {
  if (geteuid() == 0) {
    // root writes into read-only folders; a path through a regular file fails for everyone.
    mProgramInfo::pGeneralSettingsFileName = (home.Path() / "notafolder" / "x.ini").string();
    WriteFile(home.Path() / "notafolder", "file");
    EXPECT_THROW(mGeneralSettings::SavePrefs("1", "TRUE", "TRUE"), framework::IOException);
    return;
  }
  WriteFile(General(), kDefaults);
  chmod(home.Config().c_str(), 0500);
  EXPECT_THROW(mGeneralSettings::SavePrefs("1", "TRUE", "TRUE"), framework::IOException);
  chmod(home.Config().c_str(), 0700);
  EXPECT_EQ(ReadFile(General()), kDefaults);
}

TEST_F(SettingsTest, AWriteLeavesNoTemporaryFilesBehind) {
  mGeneralSettings::SavePrefs("300", "TRUE", "TRUE");
  mScreenSettings::StoreGeometry(1, 2, 3, 4);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(home.Config())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);
}
