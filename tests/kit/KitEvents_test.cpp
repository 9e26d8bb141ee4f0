// The kit's mouse monitor, hotkeys and application events, on the virtual desktop without the program.
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "platform/kit/CarbonApplicationEventsMBS.h"
#include "platform/kit/CarbonHotKeyMBS.h"
#include "platform/kit/CarbonMonitorEventsMBS.h"
#include "platform/kit/OSTypeFromStringMBS.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using desktop::HotkeyCombo;
using kit::CarbonHotKeyMBS;

namespace {

// This is 0x1000 | 0x0200, which the modifier table in the key-code test maps to control and
// shift.
constexpr int kShiftControl = 0x1200;

// This monitor overrides only moves, drags and releases, so a press leaves no report of its own.
class RecordingMonitor : public kit::CarbonMonitorEventsMBS {
 public:
  struct Report {
    std::string kind;
    // The defaulted == compares these floats exactly, so the tests use positions that floats hold
    // exactly, such as 103.5.
    float x, y, dx, dy;
    int button;
    bool operator==(const Report&) const = default;
  };
  bool Event_MouseMoved(float x, float y, int32_t, float dx, float dy) override {
    reports.push_back({"moved", x, y, dx, dy, 0});
    return true;
  }
  bool Event_MouseDragged(float x, float y, int32_t, float dx, float dy, int32_t, int32_t, int32_t) override {
    reports.push_back({"dragged", x, y, dx, dy, 0});
    return true;
  }
  bool Event_MouseUp(float x, float y, int32_t, int32_t button, int32_t, int32_t) override {
    reports.push_back({"up", x, y, 0, 0, button});
    return true;
  }
  std::vector<Report> reports;
};

class RecordingListener : public kit::CarbonApplicationEventsMBS {
 public:
  bool Event_HotKeyPressed(int32_t signature, int32_t id) override {
    presses.emplace_back(signature, id);
    return true;
  }
  std::vector<std::pair<int32_t, int32_t>> presses;
};

class KitEventsTest : public ::testing::Test {
 protected:
  KitEventsTest() {
    testing_support::EnsureQtApp();
    // The runtime is built on the desktop. Because desk is declared first, the runtime is
    // destroyed before it.
    runtime = std::make_unique<framework::Runtime>(desk);
  }
  desktop::VirtualDesktop desk;
  std::unique_ptr<framework::Runtime> runtime;
};

}  // namespace

TEST_F(KitEventsTest, MonitorReportsMovesDragsAndReleasesWithTheirMovement) {
  RecordingMonitor monitor;
  EXPECT_TRUE(monitor.Listen());
  EXPECT_TRUE(monitor.Listen()) << "listening again is harmless";
  desk.movePointer(100, 200);
  desk.movePointer(103.5, 190);
  desk.pressButton(103.5, 190, 1);
  desk.movePointer(110, 195);
  desk.releaseButton(110, 195, 1);
  desk.releaseButton(110, 195, 3);
  using R = RecordingMonitor::Report;
  // The first move has no earlier position, so its movement is 0, 0. The move made with button 1
  // held becomes a drag of 6.5, 5 from 103.5, 190. A release of button 3, which was never pressed,
  // is still reported.
  const std::vector<R> want{{"moved", 100, 200, 0, 0, 0},
                            {"moved", 103.5f, 190, 3.5f, -10, 0},
                            {"dragged", 110, 195, 6.5f, 5, 0},
                            {"up", 110, 195, 0, 0, 1},
                            {"up", 110, 195, 0, 0, 3}};
  EXPECT_EQ(monitor.reports, want);
}

// The second monitor is destroyed at the end of the block, so the move to 7, 8 reaches only the
// first, which then holds two reports.
TEST_F(KitEventsTest, EveryListeningMonitorHearsEachReportOnceUntilItIsGone) {
  RecordingMonitor first;
  first.Listen();
  {
    RecordingMonitor second;
    second.Listen();
    desk.movePointer(5, 6);
    EXPECT_EQ(second.reports.size(), 1u);
  }
  desk.movePointer(7, 8);
  ASSERT_EQ(first.reports.size(), 2u);
  EXPECT_EQ(first.reports[1].x, 7);

  // Creating a monitor is not enough: without Listen it hears nothing.
  RecordingMonitor silent;  // never listens
  desk.movePointer(9, 9);
  EXPECT_TRUE(silent.reports.empty());
}

TEST_F(KitEventsTest, MacKeyCodesAndCarbonModifiersBecomeKeysymsAndDesktopModifiers) {
  const struct {
    int keycode;
    uint32_t keysym;
  } keys[] = {{0, 'a'},      {1, 's'},     {2, 'd'},      {11, 'b'},     {35, 'p'},    {45, 'n'},
              {29, '0'},     {18, '1'},    {23, '5'},     {22, '6'},     {25, '9'},    {36, 0xff0d},
              {48, 0xff09},  {49, 0x20},   {51, 0xff08},  {117, 0xffff}, {53, 0xff1b}, {122, 0xffbe},
              {120, 0xffbf}, {99, 0xffc0}, {111, 0xffc9}, {113, 0xffcc}, {123, 0xff51}};
  // Translate returns an empty result for an unknown code. Letters and digits become their ASCII
  // codes, and every entry carries shift and control from kShiftControl.
  for (const auto& k : keys) {
    const auto combo = CarbonHotKeyMBS::Translate(k.keycode, kShiftControl);
    ASSERT_TRUE(combo) << k.keycode;
    EXPECT_EQ(combo->keysym, k.keysym) << k.keycode;
    EXPECT_EQ(combo->modifiers, desktop::kShift | desktop::kControl) << k.keycode;
  }

  const struct {
    int carbon, desk;
  } modifiers[] = {{0, 0},
                   {0x0100, desktop::kSuper},
                   {0x0200, desktop::kShift},
                   {0x0800, desktop::kAlt},
                   {0x1000, desktop::kControl},
                   {0x2000 | 0x4000 | 0x8000, desktop::kShift | desktop::kAlt | desktop::kControl},
                   {0x0400 | 0x0200, desktop::kShift}};  // Caps Lock takes no part
  // Modifier bits only are varied here, on key code 35, which the table above shows is a known
  // key.
  for (const auto& m : modifiers)
    EXPECT_EQ(CarbonHotKeyMBS::Translate(35, m.carbon)->modifiers, m.desk) << m.carbon;

  // Codes missing from the table, including a negative one, give an empty result.
  for (int unknown : {10, 52, 200, -1}) EXPECT_FALSE(CarbonHotKeyMBS::Translate(unknown, 0)) << unknown;
}

TEST_F(KitEventsTest, AddKeyReportsUnknownKeysAndRefusedCombinations) {
  CarbonHotKeyMBS hotkey;
  hotkey.AddKey(35, kShiftControl, 0, 7);
  EXPECT_EQ(hotkey.LastError(), 0);
  // The desktop keys its registrations by the id passed as AddKey's last argument.
  EXPECT_EQ(desk.registeredHotkeys().at(7), (HotkeyCombo{'p', desktop::kShift | desktop::kControl}));

  hotkey.AddKey(10, kShiftControl, 0, 8);
  EXPECT_NE(hotkey.LastError(), 0) << "a key code outside the table";
  EXPECT_EQ(desk.registeredHotkeys().count(8), 0u);

  // The desktop now rejects this combination. The rejection is checked on a separate object so
  // that its error cannot be confused with hotkey's.
  desk.refuseHotkey({'s', desktop::kShift | desktop::kControl});
  CarbonHotKeyMBS refused;
  refused.AddKey(1, kShiftControl, 0, 9);
  EXPECT_NE(refused.LastError(), 0);
  // hotkey's error from the unknown key is still set until this successful AddKey.
  hotkey.AddKey(36, kShiftControl, 0, 10);
  EXPECT_EQ(hotkey.LastError(), 0) << "a later success clears the error";
}

TEST_F(KitEventsTest, EveryListenerHearsEveryPressWithSignatureAndId) {
  // Each character becomes one byte, first character highest. "ab" is padded with two space bytes
  // (0x20), and "abcdef" keeps only its first four characters.
  EXPECT_EQ(kit::OSTypeFromStringMBS("_a10"), 0x5F613130);
  EXPECT_EQ(kit::OSTypeFromStringMBS("ab"), 0x61622020);
  EXPECT_EQ(kit::OSTypeFromStringMBS("abcdef"), 0x61626364);

  RecordingListener one, two, deaf;
  one.Listen();
  two.Listen();
  CarbonHotKeyMBS first, second;
  first.AddKey(35, kShiftControl, kit::OSTypeFromStringMBS("_a10"), 2);
  second.AddKey(1, kShiftControl, 1234, 3);

  // Two hotkeys registered by different objects. Each press reaches both listening objects with
  // that hotkey's signature and id, and the unregistered combination reaches no one.
  desk.pressHotkey({'p', desktop::kShift | desktop::kControl});
  desk.pressHotkey({'s', desktop::kShift | desktop::kControl});
  desk.pressHotkey({'p', desktop::kControl});  // not registered
  const std::vector<std::pair<int32_t, int32_t>> want{{0x5F613130, 2}, {1234, 3}};
  EXPECT_EQ(one.presses, want);
  EXPECT_EQ(two.presses, want);
  EXPECT_TRUE(deaf.presses.empty());

  // A listener that listened and was then destroyed must receive nothing and must not disturb the
  // others, so one's count grows to exactly 3.
  auto gone = std::make_unique<RecordingListener>();
  gone->Listen();
  gone.reset();
  desk.pressHotkey({'p', desktop::kShift | desktop::kControl});
  EXPECT_EQ(one.presses.size(), 3u);
}
