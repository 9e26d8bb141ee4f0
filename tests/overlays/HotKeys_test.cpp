// The three global hotkeys of the program, registered at start-up and pressed on the virtual desktop.
#include "app/Orbilux.h"
#include "app/mCodeBaseGlv.h"
#include "overlays/MagnifyOverlay.h"
#include "overlays/mCodeBaseStdOverlays.h"
#include "overlays/myDazuvoz.h"
#include "overlays/mySaveHotkey.h"
#include "overlays/myZoomHotkey.h"
#include "platform/framework/Date.h"
#include "platform/kit/CarbonApplicationEventsMBS.h"
#include "platform/kit/CarbonHotKeyMBS.h"
#include "tests/support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

using desktop::HotkeyCombo;

namespace {

constexpr int kShiftCtrl = desktop::kShift | desktop::kControl;
const HotkeyCombo kMagnifier{0xff0d, kShiftCtrl};  // Return
const HotkeyCombo kRing{'p', kShiftCtrl};
const HotkeyCombo kSave{'s', kShiftCtrl};

class HotKeysTest : public testing_support::ProgramFixture {
 protected:
  // True only once the fixture's home Desktop folder exists and holds at least one entry. The
  // tests use this to tell whether the save combination wrote anything.
  bool SomethingSaved() const {
    return std::filesystem::exists(home.Desktop()) && !std::filesystem::is_empty(home.Desktop());
  }
};

}  // namespace

TEST_F(HotKeysTest, StartUpRegistersTheThreeCombinations) {
  ASSERT_TRUE(Start());
  // The keys are the ids given at registration. So the map also checks that the magnifier, ring
  // and save get ids 1, 2 and 3, in that order.
  const std::map<int, HotkeyCombo> want{{1, kMagnifier}, {2, kRing}, {3, kSave}};
  EXPECT_EQ(desk->registeredHotkeys(), want);
  // The second object is spelled pHotkey2 and the third pHotKey3, with a capital K. After a normal
  // start all three must exist and report error 0.
  for (const auto& hotkey : {app->pHotkey, app->pHotkey2, app->pHotKey3}) {
    ASSERT_TRUE(hotkey);
    EXPECT_EQ(hotkey->LastError(), 0);
  }
  // All three event objects must be set at start-up. There are no warning dialogs, and the pointer
  // monitor runs last.
  EXPECT_TRUE(app->MyEvents1 && app->MyEvents2 && app->MyEvents3);
  EXPECT_TRUE(dialogs.Shown().empty());
  EXPECT_TRUE(desk->pointerMonitorRunning());
}

TEST_F(HotKeysTest, EveryPressCarriesTheProgramsSignatureAndItsId) {
  // What every listener of the application hears: the signature the program registered, and the id.
  class PressListener : public kit::CarbonApplicationEventsMBS {
   public:
    std::vector<std::pair<int32_t, int32_t>> heard;
    // Returning true marks the press as handled. The pairs are kept in the order they are heard,
    // so the comparison below also checks the order of the presses.
    bool Event_HotKeyPressed(int32_t signature, int32_t id) override {
      heard.emplace_back(signature, id);
      return true;
    }
  } listener;
  ASSERT_TRUE(Start());
  // Listen comes after Start, so the listener is attached to the running application before the
  // first press.
  listener.Listen();
  desk->pressHotkey(kMagnifier);
  desk->pressHotkey(kRing);
  desk->pressHotkey(kSave);
  constexpr int32_t kSignature = 0x5F613130;  // "_a10", its first character in the highest byte
  const std::vector<std::pair<int32_t, int32_t>> want{{kSignature, 1}, {kSignature, 2}, {kSignature, 3}};
  EXPECT_EQ(listener.heard, want);
}

// The presses form one sequence, and each step relies on the state the earlier ones left. Save
// does nothing before the first capture, and the magnifier's capture gives it something to write.
// The ring and the magnifier exclude each other.
TEST_F(HotKeysTest, EachCombinationRunsExactlyItsRoutine) {
  ASSERT_TRUE(Start());
  desk->pressHotkey(kSave);
  EXPECT_FALSE(SomethingSaved()) << "nothing to save before the first capture";
  EXPECT_TRUE(desk->openOverlays().empty());

  desk->pressHotkey(kMagnifier);
  EXPECT_TRUE(app->pZoomStatus);
  EXPECT_FALSE(app->pMouseOverlayEnabled);
  EXPECT_FALSE(SomethingSaved());

  desk->pressHotkey(kRing);
  EXPECT_FALSE(app->pZoomStatus) << "the ring closes the magnifier";
  EXPECT_FALSE(app->myMagnifyOverlay->HasWindow());
  EXPECT_TRUE(app->pMouseOverlayEnabled);

  // Save works while the ring is shown, and it does not switch the magnifier back on.
  desk->pressHotkey(kSave);
  EXPECT_TRUE(SomethingSaved());
  EXPECT_TRUE(app->pMouseOverlayEnabled);
  EXPECT_FALSE(app->pZoomStatus);

  // A second press of the ring combination switches the ring off again.
  desk->pressHotkey(kRing);
  EXPECT_FALSE(app->pMouseOverlayEnabled);
  desk->pressHotkey(kMagnifier);
  desk->pressHotkey(kMagnifier);
  EXPECT_FALSE(app->pZoomStatus) << "twice switches the magnifier on and off again";
  EXPECT_FALSE(app->pMouseOverlayEnabled);
}

TEST_F(HotKeysTest, OtherCombinationsDoNothing) {
  ASSERT_TRUE(Start());
  // Each combination differs from a registered one in a single part: a missing or extra modifier,
  // or a different key.
  for (const HotkeyCombo& other :
       {HotkeyCombo{'p', desktop::kControl}, HotkeyCombo{'p', desktop::kShift}, HotkeyCombo{'p', 0},
        HotkeyCombo{'q', kShiftCtrl}, HotkeyCombo{'p', kShiftCtrl | desktop::kAlt},
        HotkeyCombo{0xff8d, kShiftCtrl}})
    desk->pressHotkey(other);
  EXPECT_FALSE(app->pZoomStatus);
  EXPECT_FALSE(app->pMouseOverlayEnabled);
  // Zero overlays created shows that no routine even began to draw.
  EXPECT_EQ(desk->overlaysCreated(), 0);
}

TEST_F(HotKeysTest, EachRefusedCombinationWarnsAndStartUpGoesOn) {
  // Refusals must be arranged before Start, because registration happens during start-up.
  for (const HotkeyCombo& combo : {kMagnifier, kRing, kSave}) desk->refuseHotkey(combo);
  std::vector<bool> monitorRunningDuringWarnings;
  // The callback runs while each dialog is up, recording whether the monitor was already running
  // at that moment.
  dialogs.WhileShown([&](const framework::ShownDialog&) {
    monitorRunningDuringWarnings.push_back(desk->pointerMonitorRunning());
  });
  ASSERT_TRUE(Start());

  ASSERT_EQ(dialogs.Shown().size(), 3u);
  for (const framework::ShownDialog& shown : dialogs.Shown()) {
    EXPECT_EQ(shown.icon, 1);
    EXPECT_EQ(shown.message, "Orbilux  WARNING:");
    EXPECT_EQ(shown.explanation, "Key Combination Not Registered ...");
  }
  EXPECT_EQ(monitorRunningDuringWarnings, std::vector<bool>(3, false))
      << "the hotkeys come before the monitor";
  EXPECT_TRUE(desk->pointerMonitorRunning());
  // The check for 300, the size start-up leaves, shows that the steps after the warnings still
  // ran.
  EXPECT_EQ(mCodeBaseGlv::pZoomSize, 300) << "start-up ran to its end";
  for (const auto& hotkey : {app->pHotkey, app->pHotkey2, app->pHotKey3}) {
    ASSERT_TRUE(hotkey) << "a refused hotkey keeps its object";
    EXPECT_NE(hotkey->LastError(), 0);
  }
  // Calling the routine directly goes around the hotkeys.
  mCodeBaseStd::sZoomSetup();
  EXPECT_TRUE(app->pZoomStatus) << "the routines still work without their hotkeys";
}

TEST_F(HotKeysTest, OneRefusedCombinationLeavesTheOthersWorking) {
  desk->refuseHotkey(kRing);
  ASSERT_TRUE(Start());
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  // The refused ring is the second registration, so its error lands on pHotkey2.
  EXPECT_EQ(app->pHotkey2->LastError(), kit::CarbonHotKeyMBS::kHotKeyExistsError);
  desk->pressHotkey(kRing);
  // With its registration refused, the ring's press reaches no routine.
  EXPECT_FALSE(app->pMouseOverlayEnabled);
  desk->pressHotkey(kMagnifier);
  EXPECT_TRUE(app->pZoomStatus);
}

TEST_F(HotKeysTest, ACombinationLostLaterWarnsAsAtStartUp) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(dialogs.Shown().empty());
  // 2 is the ring's registration id. Losing it after start-up gives the same icon and text as a
  // refusal at start-up.
  desk->loseHotkey(2);
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].icon, 1);
  EXPECT_EQ(dialogs.Shown()[0].message, "Orbilux  WARNING:");
  EXPECT_EQ(dialogs.Shown()[0].explanation, "Key Combination Not Registered ...");
  desk->pressHotkey(kMagnifier);
  EXPECT_TRUE(app->pZoomStatus) << "the other combinations still work";
}
