// The desktop after the keyboard's mapping changes while it runs (another layout, xmodmap): hotkeys
// follow their symbols, and modifiers are read with the mapping the server has now.
#include "tests/x11/X11DesktopFixture.h"

#include <QPainter>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace x11_testing {
namespace {

constexpr uint32_t kShiftL = 0xffe1, kControlL = 0xffe3, kAltL = 0xffe9;
constexpr uint32_t kP = 0x70, kS = 0x73;
constexpr uint16_t kShiftCtrl = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL;

template <class T>
using Owned = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Owned<T> Own(T* p) {
  return Owned<T>(p, &std::free);
}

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

  // Gives one key a symbol (0 for none), as xmodmap does.
  void MapKey(xcb_keycode_t keycode, uint32_t keysym) {
    auto* c = user.Connection();
    const auto mapping =
        Own(xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, keycode, 1), nullptr));
    ASSERT_TRUE(mapping);
    std::vector<xcb_keysym_t> syms(mapping->keysyms_per_keycode, XCB_NO_SYMBOL);
    syms[0] = keysym;
    xcb_change_keyboard_mapping(c, 1, keycode, mapping->keysyms_per_keycode, syms.data());
    user.Sync();
  }
  // A key that types nothing in the current mapping.
  xcb_keycode_t SpareKey(xcb_keycode_t after = 0) {
    auto* c = user.Connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = Own(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr));
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int i = count - 1; i >= 0; --i) {
      const auto keycode = static_cast<xcb_keycode_t>(setup->min_keycode + i);
      bool empty = true;
      for (int j = 0; j < mapping->keysyms_per_keycode; ++j)
        empty = empty && syms[i * mapping->keysyms_per_keycode + j] == XCB_NO_SYMBOL;
      if (empty && keycode != after) return keycode;
    }
    ADD_FAILURE() << "no spare key";
    return 0;
  }
  void TypeShiftCtrl(xcb_keycode_t keycode) {
    user.Key(kShiftL, true);
    user.Key(kControlL, true);
    for (bool down : {true, false})
      xcb_test_fake_input(user.Connection(), down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode,
                          XCB_CURRENT_TIME, XCB_NONE, 0, 0, XCB_NONE);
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
  ASSERT_FALSE(Own(xcb_request_check(
      user.Connection(), xcb_grab_key_checked(user.Connection(), 0, user.Root(), kShiftCtrl, taken,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC))));
  MapKey(taken, kP);
  MapKey(oldP, 0);
  ASSERT_TRUE(PollUntil([&] { return !listener.lost.empty(); }));
  EXPECT_EQ(listener.lost, std::vector<int>{2});

  // Another change that leaves it lost says nothing more; the hotkey that was kept still works. Its press
  // reaches the desktop after the change. (A press typed while the desktop grabs anew goes elsewhere:
  // type until one arrives.)
  const xcb_keycode_t spare = SpareKey(taken);
  MapKey(spare, 0x78);
  ASSERT_TRUE(PollUntil([&] {
    TypeShiftCtrl(user.KeycodeOf(kS));
    return !listener.pressed.empty();
  }));
  EXPECT_EQ(listener.pressed.front(), 3);
  EXPECT_EQ(listener.lost, std::vector<int>{2});

  // When a later layout puts P on a free key again, the combination is had again.
  MapKey(spare, kP);
  MapKey(taken, 0);
  ASSERT_TRUE(PollUntil([&] {
    TypeShiftCtrl(spare);
    return listener.pressed.back() == 2;
  }));
  EXPECT_EQ(listener.lost, std::vector<int>{2});
}

// Alt sits on whichever modifier the mapping gives it; here Mod3 instead of the usual Mod1.
TEST_F(X11KeyboardMappingTest, OverlayClicksReadAltWhereTheMappingPutsIt) {
  auto* c = user.Connection();
  const auto mapping = Own(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
  ASSERT_TRUE(mapping);
  const int per = mapping->keycodes_per_modifier;
  std::vector<xcb_keycode_t> codes(xcb_get_modifier_mapping_keycodes(mapping.get()),
                                   xcb_get_modifier_mapping_keycodes(mapping.get()) + 8 * per);
  const xcb_keycode_t alt = user.KeycodeOf(kAltL);
  for (int modifier : {3, 5})  // Mod1 and Mod3 by their index
    for (int i = 0; i < per; ++i) codes[static_cast<size_t>(modifier * per + i)] = 0;
  codes[static_cast<size_t>(5 * per)] = alt;
  const auto set = Own(xcb_set_modifier_mapping_reply(
      c, xcb_set_modifier_mapping(c, static_cast<uint8_t>(per), codes.data()), nullptr));
  ASSERT_TRUE(set && set->status == XCB_MAPPING_STATUS_SUCCESS);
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
