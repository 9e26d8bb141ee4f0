/*
 * Tests the application's start-up on the fixture's virtual screen and settings home: where the
 * remembered mouse position is placed, how the stored magnifier size is taken, what a first start
 * writes, how warnings and unhandled exceptions are shown, and what happens when no Preferences
 * folder can be made. Each test prepares the general file with StoreGeneral or WriteFile, calls
 * Start(), and checks the program's globals, the dialogs the fixture records and the files left on
 * disk.
 */
#include "app/mCodeBaseGlv.h"
#include "app/mCodeBaseStd.h"
#include "app/mGeneralSettings.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageDialog.h"
#include "tests/support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using testing_support::ProgramFixture;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class StartupTest : public ProgramFixture {
 protected:
  // Writes the three lines in file order; update and panel default to FALSE, so start-up neither
  // checks for updates nor opens the panel.
  void StoreGeneral(const std::string& zoom, const std::string& update = "FALSE",
                    const std::string& panel = "FALSE") {
    WriteFile(home.Config() / "OrbiluxGeneralSettings.ini",
              "<pZoomSize>" + zoom + "</pZoomSize>\n<pUpdateAtStartup>" + update +
                  "</pUpdateAtStartup>\n<pControlPanel>" + panel + "</pControlPanel>\n");
  }
};

}  // namespace

TEST_F(StartupTest, RemembersAPositionLeftOfAndAboveTheScreenCentre) {
  // x is width / 2 - 40 and y is height / 2 - 140, with integer division: 1440 x 900 gives 720 -
  // 40 = 680 and 450 - 140 = 310, and 1025 x 769 gives the same 472, 244 as 1024 x 768.
  const struct {
    int width, height, x, y;
  } cases[] = {{1440, 900, 680, 310}, {1280, 800, 600, 260}, {1024, 768, 472, 244}, {1025, 769, 472, 244}};
  for (const auto& c : cases) {
    UseScreen(c.width, c.height);
    ASSERT_TRUE(Start());
    EXPECT_EQ(mCodeBaseGlv::pMainScreenWidth, c.width);
    EXPECT_EQ(mCodeBaseGlv::pMainScreenHeight, c.height);
    EXPECT_EQ(app->pMouseX, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(app->pMouseY, c.y) << c.width << "x" << c.height;
  }
}

TEST_F(StartupTest, AppliesTheStoredMagnifierSizeWithoutARangeCheck) {
  // Text that yields zero or no number (0, empty, abc, 0.0) gives 400. Otherwise the number is
  // used with its fraction dropped and a leading space allowed, and values beyond int32_t are held
  // at its ends. Negative sizes pass unchanged.
  const struct {
    const char* stored;
    int32_t size;
  } cases[] = {{"0", 400},   {"", 400},          {"abc", 400},          {"0.0", 400},
               {"150", 150}, {"1000", 1000},     {"-300", -300},        {"450.9", 450},
               {" 500", 500}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
  for (const auto& c : cases) {
    NewRun();
    StoreGeneral(c.stored);
    ASSERT_TRUE(Start());
    EXPECT_EQ(mCodeBaseGlv::pZoomSize, c.size) << '"' << c.stored << '"';
  }
}

TEST_F(StartupTest, FirstStartWritesDefaultsAndTakes300) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(mCodeBaseGlv::pZoomSize, 300);
  EXPECT_EQ(ReadFile(home.Config() / "OrbiluxGeneralSettings.ini"),
            "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n"
            "<pControlPanel>TRUE</pControlPanel>\n");
  // A first start shows no dialog.
  EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(StartupTest, WarningShowsTheHeadingAndBadgesTheDockWhileUp) {
  ASSERT_TRUE(Start());
  const QImage normal = desk->defaultDockIcon();
  std::vector<bool> badgedWhileShown;
  // Runs while each dialog is up and records whether the dock icon differs from the default at
  // that moment.
  dialogs.WhileShown([&](const framework::ShownDialog&) { badgedWhileShown.push_back(desk->dockIcon() != normal); });
  mCodeBaseStd::sDisplayWarningMessage("Key Combination Not Registered ...");
  mCodeBaseStd::sDisplayWarningMessage("");
  ASSERT_EQ(dialogs.Shown().size(), 2u);
  for (const auto& shown : dialogs.Shown()) {
    EXPECT_EQ(shown.kind, framework::ShownDialog::Kind::MessageDialog);
    EXPECT_EQ(shown.icon, 1);
    EXPECT_EQ(shown.message, "Orbilux  WARNING:");
    EXPECT_FALSE(shown.withinWindow);
  }
  EXPECT_EQ(dialogs.Shown()[0].explanation, "Key Combination Not Registered ...");
  EXPECT_EQ(dialogs.Shown()[1].explanation, "");
  EXPECT_EQ(badgedWhileShown, (std::vector<bool>{true, true})) << "badge drawn before each dialog";
  EXPECT_EQ(desk->dockIcon(), normal) << "badge removed after the last one";
}

namespace {

// An application whose Open fails the way a missing object does, to see the framework's handling.
class FailingOrbilux : public Orbilux {
 public:
  // Throwing from Open makes the exception arise during start-up.
  void Event_Open() override { throw framework::NilObjectException(); }
};

}  // namespace

TEST_F(StartupTest, UnhandledExceptionShowsTheTwoLineMessageThenQuitsDuringStartUp) {
  auto failing = framework::New<FailingOrbilux>();
  testing::internal::CaptureStderr();
  const bool goesOn = runtime->Start(failing);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(goesOn);
  // A failure during start-up shows the message box and then quits with exit code 1; the
  // exception's name goes to standard error.
  EXPECT_EQ(runtime->ExitCode(), 1);
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].kind, framework::ShownDialog::Kind::MsgBox);
  EXPECT_EQ(dialogs.Shown()[0].message, "Error: 1999\nAn Unhandled Exception Occurred ...");
  EXPECT_NE(err.find("NilObjectException"), std::string::npos) << err;
}

TEST_F(StartupTest, UnhandledExceptionAfterStartUpLetsTheProgramGoOn) {
  ASSERT_TRUE(Start());
  // RaiseEvent delivers a throwing event after start-up: the same message is shown, but no quit is
  // requested.
  framework::RaiseEvent([] { throw framework::NilObjectException(); });
  EXPECT_FALSE(runtime->QuitRequested());
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].message, "Error: 1999\nAn Unhandled Exception Occurred ...");
}

TEST_F(StartupTest, StartUpLeavesAnExistingGeneralFileAsItWas) {
  const std::string mine = "<pZoomSize>640</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
                           "<pControlPanel>FALSE</pControlPanel>\n";
  // A file that already exists is read and not rewritten: zoom 640 is applied and the bytes stay
  // as written.
  WriteFile(home.Config() / "OrbiluxGeneralSettings.ini", mine);
  ASSERT_TRUE(Start());
  EXPECT_EQ(mCodeBaseGlv::pZoomSize, 640);
  EXPECT_EQ(ReadFile(home.Config() / "OrbiluxGeneralSettings.ini"), mine);
}

TEST_F(StartupTest, APreferencesFolderThatCannotBeMadeFailsStartUpAndNothingIsWrittenElsewhere) {
  const std::filesystem::path plainConfig = home.Config();
  const struct {
    const char* name;
    const char* configHome;  // XDG_CONFIG_HOME, or null for ~/.config
    std::filesystem::path strayPrefix;
  } cases[] = {
      {"~/.config is a file", nullptr, plainConfig},
      {"XDG_CONFIG_HOME is a device", "/dev/null", "/dev/null"},
  };
  // ~/.config is made a plain file before both cases; in the second, XDG_CONFIG_HOME points to
  // /dev/null instead.
  WriteFile(plainConfig, "a file where the folder should be");
  for (const auto& c : cases) {
    UseScreen(1440, 900);
    if (c.configHome) setenv("XDG_CONFIG_HOME", c.configHome, 1);
    const size_t dialogsBefore = dialogs.Shown().size();
    testing::internal::CaptureStderr();
    const bool goesOn = Start();
    const std::string err = testing::internal::GetCapturedStderr();
    // Unset straight after start-up, so the next case and later tests see the default folder.
    unsetenv("XDG_CONFIG_HOME");

    EXPECT_FALSE(goesOn) << c.name;
    EXPECT_EQ(runtime->ExitCode(), 1) << c.name;
    // One more dialog per case: the unhandled-exception box.
    ASSERT_EQ(dialogs.Shown().size(), dialogsBefore + 1) << c.name;
    EXPECT_EQ(dialogs.Shown().back().message, "Error: 1999\nAn Unhandled Exception Occurred ...") << c.name;
    EXPECT_NE(err.find("IOException"), std::string::npos) << c.name << ": " << err;
    for (const char* file : {"OrbiluxGeneralSettings.ini", "OrbiluxScreenSettings.ini"}) {
      // The stray name is strayPrefix followed directly by the file name, with no separator; no
      // file may exist there.
      const std::filesystem::path stray = c.strayPrefix.string() + file;
      EXPECT_FALSE(std::filesystem::exists(stray)) << c.name << ": " << stray;
      // Removed in any case, so nothing left here carries into the next case.
      std::filesystem::remove(stray);
    }
  }
  // The file standing where the folder should be is left as it was.
  EXPECT_EQ(ReadFile(plainConfig), "a file where the folder should be");
  // The home must hold that file and nothing else.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(home.Path())) entries += (void(entry), 1);
  EXPECT_EQ(entries, 1) << "nothing but the file that was there";
}
