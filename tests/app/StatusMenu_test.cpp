// The status item "Ox" and its menu, on the virtual desktop: the items as the user sees them, what each
// choice does, and start-up without a tray.
#include "app/MyCocoaMenuItemMBS.h"
#include "app/Orbilux.h"
#include "app/wMain.h"
#include "platform/framework/MessageDialog.h"
#include "platform/kit/NSStatusItemMBS.h"
#include "tests/support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using testing_support::WriteFile;

namespace {

// The titles as they appear in the status menu; Choose picks an item by its title.
const QString kRing = "Circle Dazuvoz On/Off   :Shift/Ctrl/P";
const QString kMagnify = "Magnify On / Off   :Shift/Ctrl/Return";
const QString kSave = "Save Magnified Image   :Shift/Ctrl/S";
const QString kPanel = "Control Panel Show / Hide";
const QString kAbout = "About Orbilux";
const QString kQuit = "Quit";

class StatusMenuTest : public testing_support::ProgramFixture {
 protected:
  // A stored start that opens no window and checks nothing, so that only the menu acts.
  void SetUp() override {
    // Written before each test body calls Start(), so start-up reads these values.
    WriteFile(home.Config() / "OrbiluxGeneralSettings.ini",
              "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
              "<pControlPanel>FALSE</pControlPanel>\n");
  }

  // Fails the test at once if the virtual desktop finds no item with this title.
  void Choose(const QString& title) { ASSERT_TRUE(desk->chooseStatusItem(title)) << title.toStdString(); }

  int DesktopFiles() const {
    // 0 while the desktop folder does not exist yet.
    if (!std::filesystem::is_directory(home.Desktop())) return 0;
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home.Desktop())) ++count;
    return count;
  }

  static bool PanelOpen() {
    // The panel counts as open when any open window is a wMain.
    for (const auto& window : framework::OpenWindows())
      if (std::dynamic_pointer_cast<class wMain>(window.shared())) return true;
    return false;
  }
};

}  // namespace

TEST_F(StatusMenuTest, ShowsOxWithSixEnabledItemsInOrder) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(desk->statusItemExists());
  EXPECT_EQ(desk->statusItemTitle(), "Ox");
  EXPECT_TRUE(desk->statusItemHighlights());
  const std::vector<desktop::StatusMenuEntry> expected = {{kRing, true},  {kMagnify, true}, {kSave, true},
                                                          {kPanel, true}, {kAbout, true},   {kQuit, true}};
  EXPECT_EQ(desk->statusMenu(), expected);

  // The application object holds the items, in menu order, each under its own property and tag.
  const std::vector<std::pair<framework::Ref<MyCocoaMenuItemMBS>, int32_t>> properties = {
      {app->pMouseShow, 1}, {app->pZoom, 4},  {app->pSavePic, 5},
      {app->pCP, 6},        {app->pAbout, 2}, {app->pQuit, 3}};
  // The tags run 1 to 6 but not in menu order: ring 1, magnify 4, save 5, panel 6, about 2, quit
  // 3.
  ASSERT_EQ(app->items.size(), properties.size());
  for (size_t i = 0; i < properties.size(); ++i) {
    EXPECT_EQ(app->items[i].get(), properties[i].first.get()) << i;
    EXPECT_EQ(app->items[i]->tag(), properties[i].second) << i;
    EXPECT_TRUE(app->items[i]->Enabled()) << i;
    EXPECT_EQ(QString::fromStdString(app->items[i]->Title()), expected[i].title) << i;
  }
  // The menu itself has six items, matching the six the application holds.
  EXPECT_EQ(app->statusItem->Menu()->count(), 6);
  EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(StatusMenuTest, RingAndMagnifierChoicesToggleAndExcludeEachOther) {
  ASSERT_TRUE(Start());
  // The first choice turns the ring on and leaves the magnifier off; the second turns the ring
  // off.
  Choose(kRing);
  EXPECT_TRUE(app->pMouseOverlayEnabled);
  EXPECT_FALSE(app->pZoomStatus);
  Choose(kRing);
  EXPECT_FALSE(app->pMouseOverlayEnabled);

  Choose(kMagnify);
  EXPECT_TRUE(app->pZoomStatus);
  Choose(kMagnify);
  EXPECT_FALSE(app->pZoomStatus);

  // With the magnifier on, choosing the ring turns the magnifier off and the ring on.
  Choose(kMagnify);
  Choose(kRing);
  EXPECT_FALSE(app->pZoomStatus) << "the ring switches the magnifier off";
  EXPECT_TRUE(app->pMouseOverlayEnabled);
  EXPECT_FALSE(runtime->QuitRequested());
}

TEST_F(StatusMenuTest, SaveWritesTheMagnifiedImageOnTheDesktop) {
  ASSERT_TRUE(Start());
  // Saving while the magnifier is off writes nothing.
  Choose(kSave);
  EXPECT_EQ(DesktopFiles(), 0) << "nothing magnified yet, nothing saved";
  Choose(kMagnify);
  Choose(kSave);
  EXPECT_EQ(DesktopFiles(), 1);
  EXPECT_TRUE(app->pZoomStatus) << "saving leaves the magnifier as it was";
}

TEST_F(StatusMenuTest, QuitEndsTheProgramWithExitCodeZero) {
  ASSERT_TRUE(Start());
  Choose(kQuit);
  EXPECT_TRUE(runtime->QuitRequested());
  EXPECT_EQ(runtime->ExitCode(), 0);
}

TEST_F(StatusMenuTest, ATagOfNoCommandDoesNothing) {
  ASSERT_TRUE(Start());
  // Tags outside 1 to 6, zero and negatives included, run no command: no state changes, no
  // overlay, no dialog, no quit.
  for (const int32_t tag : {0, 7, -1, 100}) {
    auto item = framework::New<MyCocoaMenuItemMBS>();
    item->CreateMenuItem("Stray", "");
    item->tag(tag);
    // Event_Action is called directly, as a menu choice would call it.
    item->Event_Action();
  }
  EXPECT_FALSE(app->pMouseOverlayEnabled);
  EXPECT_FALSE(app->pZoomStatus);
  EXPECT_FALSE(app->pShowCP);
  EXPECT_TRUE(desk->openOverlays().empty());
  EXPECT_TRUE(dialogs.Shown().empty());
  EXPECT_FALSE(runtime->QuitRequested());
}

TEST_F(StatusMenuTest, WithoutATrayItWarnsThenQuitsWithCodeZeroBeforeTheHotkeys) {
  // The desktop refuses the status item, so start-up stops at that step.
  desk->refuseStatusItem(true);
  EXPECT_FALSE(Start());
  // The exit code is 0 even though start-up failed, and one warning is shown first.
  EXPECT_EQ(runtime->ExitCode(), 0);
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].message, "Orbilux  WARNING:");
  EXPECT_EQ(dialogs.Shown()[0].explanation, "An Error Occurred Creating the Status Menu ...");
  EXPECT_EQ(dialogs.Shown()[0].icon, 1);
  // Start-up ends with the quit: nothing after the status item is set up.
  EXPECT_TRUE(desk->registeredHotkeys().empty());
  EXPECT_FALSE(desk->pointerMonitorRunning());
  EXPECT_TRUE(app->items.empty());
  EXPECT_FALSE(desk->statusItemExists());
}

TEST_F(StatusMenuTest, ControlPanelChoiceShowsAndHidesThePanelAndHidingKeepsItsPlace) {
  ASSERT_TRUE(Start());
  const auto screenFile = home.Config() / "OrbiluxScreenSettings.ini";
  // Removed after start-up, so the check below sees only what hiding the panel wrote.
  std::filesystem::remove(screenFile);
  Choose(kPanel);
  EXPECT_TRUE(app->pShowCP);
  ASSERT_TRUE(PanelOpen());
  // The panel is moved before it is hidden; 321 must then appear as its stored left.
  wMain()->Left(321);
  Choose(kPanel);
  EXPECT_FALSE(app->pShowCP);
  EXPECT_FALSE(PanelOpen());
  EXPECT_NE(testing_support::ReadFile(screenFile).find("<pWinLeft>321</pWinLeft>"), std::string::npos);
}

TEST_F(StatusMenuTest, QuitClosesAnOpenControlPanelFirstSoItsPlaceIsKept) {
  ASSERT_TRUE(Start());
  Choose(kPanel);
  ASSERT_TRUE(PanelOpen());
  // Top is moved to 222, so the stored file shows whether quitting closed the panel and kept its
  // place.
  wMain()->Top(222);
  Choose(kQuit);
  EXPECT_TRUE(runtime->QuitRequested());
  EXPECT_EQ(runtime->ExitCode(), 0);
  EXPECT_FALSE(PanelOpen());
  EXPECT_NE(testing_support::ReadFile(home.Config() / "OrbiluxScreenSettings.ini").find("<pWinTop>222</pWinTop>"),
            std::string::npos);
}
