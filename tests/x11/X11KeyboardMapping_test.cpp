// The desktop after the keyboard's mapping changes while it runs (another layout, xmodmap): hotkeys
// follow their symbols, and modifiers are read with the mapping the server has now.
#include "tests/x11/X11DesktopFixture.h"

#include <QPainter>

#include <xcb/xcb.h>

#include <optional>
#include <vector>

namespace x11_testing {
namespace {

constexpr uint32_t kShiftL = 0xffe1, kControlL = 0xffe3, kAltL = 0xffe9;
constexpr uint32_t kP = 0x70, kS = 0x73;
constexpr uint16_t kShiftCtrl = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL;

struct RecordingListener : desktop::HotkeyListener {
  void hotkeyPressed(int id) override { pressed.push_back(id); }
  void hotkeyLost(int id) override { lost.push_back(id); }
  std::vector<int> pressed;
  std::vector<int> lost;
};

struct RecordingHandler : desktop::OverlayInputHandler {
  void overlayMouse(const desktop::OverlayMouseEvent& event) override { events.push_back(event); }
  std::vector<desktop::OverlayMouseEvent> events;
};

class X11KeyboardMappingTest : public X11DesktopTest {
 protected:
  X11KeyboardMappingTest() { desk->setHotkeyListener(&listener); }

  // A key that types nothing in the current mapping.
  xcb_keycode_t SpareKey(xcb_keycode_t after = 0) {
    const xcb_keycode_t spare = user.SpareKey(after);
    if (spare == 0) ADD_FAILURE() << "no spare key";
    return spare;
  }
  void TypeShiftCtrl(xcb_keycode_t keycode) {
    user.Key(kShiftL, true);
    user.Key(kControlL, true);
    user.KeyByCode(keycode, true);
    user.KeyByCode(keycode, false);
    user.Key(kControlL, false);
    user.Key(kShiftL, false);
  }

  RecordingListener listener;
};

TEST_F(X11KeyboardMappingTest, ACombinationThatCanNoLongerBeGrabbedIsReportedLostOnce) {
  ASSERT_TRUE(desk->registerHotkey(2, {kP, desktop::kShift | desktop::kControl}));
  ASSERT_TRUE(desk->registerHotkey(3, {kS, desktop::kShift | desktop::kControl}));
  const xcb_keycode_t oldP = user.KeycodeOf(kP);
  // Another client holds Shift+Ctrl on a spare key; then the layout moves P there.
  const xcb_keycode_t taken = SpareKey();
  ASSERT_TRUE(user.OccupyKey(kShiftCtrl, taken));
  user.MapKey(taken, kP);
  user.MapKey(oldP, 0);
  ASSERT_TRUE(PollUntil([&] { return !listener.lost.empty(); }));
  EXPECT_EQ(listener.lost, std::vector<int>{2});

  // Another change that leaves it lost says nothing more; the hotkey that was kept still works. Its press
  // reaches the desktop after the change. (A press typed while the desktop grabs anew goes elsewhere:
  // type until one arrives.)
  const xcb_keycode_t spare = SpareKey(taken);
  user.MapKey(spare, 0x78);
  ASSERT_TRUE(PollUntil([&] {
    TypeShiftCtrl(user.KeycodeOf(kS));
    return !listener.pressed.empty();
  }));
  EXPECT_EQ(listener.pressed.front(), 3);
  EXPECT_EQ(listener.lost, std::vector<int>{2});

  // When a later layout puts P on a free key again, the combination is had again.
  user.MapKey(spare, kP);
  user.MapKey(taken, 0);
  ASSERT_TRUE(PollUntil([&] {
    TypeShiftCtrl(spare);
    return listener.pressed.back() == 2;
  }));
  EXPECT_EQ(listener.lost, std::vector<int>{2});
}

// Alt sits on whichever modifier the mapping gives it; here Mod3 instead of the usual Mod1.
TEST_F(X11KeyboardMappingTest, OverlayClicksReadAltWhereTheMappingPutsIt) {
  testing_support::XUser::ModifierKeys keys = user.ModifierMapping();
  keys[3] = {};                       // Mod1
  keys[5] = {user.KeycodeOf(kAltL)};  // Mod3
  ASSERT_TRUE(user.SetModifierMapping(keys));
  ASSERT_EQ(user.ModifierMaskOf(kAltL), XCB_MOD_MASK_3);

  auto overlay = desk->createOverlay({100, 100, 40, 40});
  RecordingHandler handler;
  overlay->setInputHandler(&handler);
  overlay->show();
  QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::black);
  overlay->present(picture);
  desk->sync();

  user.MoveTo(120, 120);
  user.Key(kAltL, true);
  user.Key(kShiftL, true);
  user.Button(1, true);
  user.Button(1, false);
  user.Key(kShiftL, false);
  user.Key(kAltL, false);
  std::optional<desktop::OverlayMouseEvent> press;
  ASSERT_TRUE(PollUntil([&] {
    for (const auto& event : handler.events)
      if (event.kind == desktop::OverlayMouseEvent::Kind::Press) press = event;
    return press.has_value();
  }));
  EXPECT_EQ(press->modifiers, desktop::kAlt | desktop::kShift);
}

}  // namespace
}  // namespace x11_testing
