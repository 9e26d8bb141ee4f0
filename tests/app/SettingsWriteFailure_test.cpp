// Settings that cannot be written: the program says so and goes on, and the old files stay as they were.
#include "app/mCodeBaseStd.h"
#include "app/mGeneralSettings.h"
#include "app/mScreenSettings.h"
#include "tests/support/AsOrdinaryUser.h"
#include "tests/support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>

using testing_support::AsOrdinaryUser;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class SettingsWriteFailureTest : public testing_support::ProgramFixture {
 protected:
  std::filesystem::path General() const { return home.Config() / "OrbiluxGeneralSettings.ini"; }
  std::filesystem::path Screen() const { return home.Config() / "OrbiluxScreenSettings.ini"; }

  // The files as the user left them, in a Preferences folder the user may not write into.
  void UnwritableFolder(const std::string& general) {
    // Both files are written while the folder is still writable; kScreen is the screen file that
    // every test expects to find unchanged at the end.
    WriteFile(General(), general);
    WriteFile(Screen(), kScreen);
    // The home, the folder and both files go to the ordinary user, so the writes fail because of
    // the folder's mode and not because of who owns the files.
    for (const auto& path : {home.Path(), home.Config(), General(), Screen()}) AsOrdinaryUser::HandOver(path);
    // Mode 0555 leaves the folder readable and searchable, but no entry can be created, renamed or
    // removed in it.
    chmod(home.Config().c_str(), 0555);
  }
  // Gives the owner write access again so that the folder and its files can be removed after the
  // test.
  ~SettingsWriteFailureTest() override { chmod(home.Config().c_str(), 0700); }

  static constexpr const char* kScreen =
      "<pWinHeight>200</pWinHeight>\n<pWinWidth>400</pWinWidth>\n<pWinLeft>30</pWinLeft>\n<pWinTop>70</"
      "pWinTop>\n";
};

}  // namespace

// The start-up update check closes the control panel, which writes its place.
TEST_F(SettingsWriteFailureTest, AnUnwritablePreferencesFolderDoesNotEndStartUp) {
  // The update check at start-up is on and the panel starts hidden, so the one settings write
  // during start-up is the panel's place in the screen file.
  const std::string general =
      "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n"
      "<pControlPanel>FALSE</pControlPanel>\n";
  UnwritableFolder(general);
  {
    // Start-up runs while user exists in this block; the files are read only after the block ends.
    AsOrdinaryUser user;
    testing::internal::CaptureStderr();
    const bool goesOn = Start();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(goesOn) << err;
    EXPECT_FALSE(runtime->QuitRequested());
    // Exactly one warning: the failed screen write is reported and start-up still carries on.
    ASSERT_EQ(dialogs.Shown().size(), 1u) << err;
    EXPECT_EQ(dialogs.Shown()[0].message, "Orbilux  WARNING:");
    EXPECT_NE(dialogs.Shown()[0].explanation.find(Screen().string()), std::string::npos)
        << dialogs.Shown()[0].explanation;
  }
  EXPECT_EQ(ReadFile(Screen()), kScreen);
  EXPECT_EQ(ReadFile(General()), general);
}

TEST_F(SettingsWriteFailureTest, AFailedWriteIsToldOnceForEachFileUntilOneSucceeds) {
  const std::string general =
      "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
      "<pControlPanel>TRUE</pControlPanel>\n";
  UnwritableFolder(general);
  AsOrdinaryUser user;
  ASSERT_TRUE(Start());
  const auto togglePanel = [] { mCodeBaseStd::sControlPanel(); };
  const auto saveGeneral = [] { mGeneralSettings::SavePrefs("500", "FALSE", "TRUE"); };
  const auto folderWritable = [&](bool writable) { chmod(home.Config().c_str(), writable ? 0700 : 0555); };
  // The steps run in order, each from the state the previous one left; told is the running total
  // of warnings, so an unchanged total means no new dialog.
  const struct {
    const char* name;
    std::function<void()> step;
    size_t told;                 // warnings so far
    std::filesystem::path file;  // the file the last one names
  } steps[] = {
      {"the panel hidden", togglePanel, 1, Screen()},
      {"shown and hidden again", [&] { togglePanel(), togglePanel(); }, 1, Screen()},
      {"the general settings saved", saveGeneral, 2, General()},
      {"saved again", saveGeneral, 2, General()},
      {"the panel shown and hidden in a writable folder",
       [&] { folderWritable(true), togglePanel(), togglePanel(); }, 2, General()},
      {"and once more in an unwritable one", [&] { folderWritable(false), togglePanel(), togglePanel(); }, 3,
       Screen()},
  };
  // Traced: the first hide fails on the screen file (1); hiding again adds nothing; the first
  // general save fails (2) and saving again adds nothing; with the folder writable both writes
  // succeed and nothing is shown (still 2); once it is unwritable again, the screen write fails
  // and is reported anew (3).
  for (const auto& s : steps) {
    s.step();
    EXPECT_FALSE(runtime->QuitRequested()) << s.name;
    ASSERT_EQ(dialogs.Shown().size(), s.told) << s.name;
    EXPECT_EQ(dialogs.Shown().back().message, "Orbilux  WARNING:") << s.name;
    EXPECT_EQ(dialogs.Shown().back().explanation,
              "An Error Occurred Saving the Settings in " + s.file.string() + " ...")
        << s.name;
  }
  EXPECT_EQ(ReadFile(General()), general) << "the old file as it was";

  // Quitting, as at a session's end: no dialog holds it up; standard error has the line.
  togglePanel();
  // The last step left the panel hidden, so the toggle above shows it; quitting then has a place
  // to write, and that write fails in the unwritable folder.
  testing::internal::CaptureStderr();
  framework::Quit(0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(runtime->QuitRequested());
  // Still three dialogs: the failure at quit goes to standard error and shows no dialog.
  EXPECT_EQ(dialogs.Shown().size(), 3u);
  EXPECT_NE(err.find("cannot save the settings in " + Screen().string()), std::string::npos) << err;
}
