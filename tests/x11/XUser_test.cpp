// The X client the X11 and end-to-end tests and the benchmarks play the user with.
#include "tests/support/XUser.h"
#include "tests/support/PollUntil.h"
#include "tests/support/XvfbServer.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

TEST(XUserTest, WithoutAWindowManagerTheRootsChildIsTheWindow) {
  testing_support::XvfbServer xvfb{640, 480};
  testing_support::XUser user;
  const xcb_window_t window = user.CreateWindow(30, 40, 50, 60, 0x112233);
  const auto all = user.TopLevelWindows();
  const auto it = std::find_if(all.begin(), all.end(), [&](const auto& w) { return w.id == window; });
  ASSERT_NE(it, all.end());
  EXPECT_EQ(it->frame, window);
  EXPECT_TRUE(it->mapped);
  EXPECT_EQ(it->x, 30);
  EXPECT_EQ(it->y, 40);
  EXPECT_EQ(it->width, 50);
  EXPECT_TRUE(user.WindowIsAt(window, 30, 40));
  EXPECT_EQ(user.PixelAt(31, 41), 0xFF112233u);
}

// What one client occupies, another cannot have until the first is gone; a combination typed reaches the
// holder alone.
TEST(XUserTest, AnOccupiedKeyIsRefusedToOthersAndReachesItsHolder) {
  testing_support::XvfbServer xvfb{640, 480};
  auto holder = std::make_unique<testing_support::XUser>();
  testing_support::XUser other;
  const xcb_keycode_t s = other.KeycodeOf(XK_s);
  ASSERT_TRUE(holder->OccupyKey(XCB_MOD_MASK_CONTROL, s));
  EXPECT_FALSE(other.OccupyKey(XCB_MOD_MASK_CONTROL, s));
  EXPECT_TRUE(other.OccupyKey(XCB_MOD_MASK_SHIFT, s)) << "another combination of the key is free";
  EXPECT_FALSE(other.GrabbedElsewhere({XK_Control_L, XK_s})) << "held without the lock variants only";

  other.KeyChord({XK_Control_L, XK_s});
  EXPECT_EQ(holder->KeyPressesReceived(), 1);
  EXPECT_EQ(other.KeyPressesReceived(), 0);

  // The server lets the holder's grabs go once it has seen the connection close.
  holder.reset();
  EXPECT_TRUE(testing_support::PollUntil([&] { return other.OccupyKey(XCB_MOD_MASK_CONTROL, s); }));
}

// A 32-bit property reads back as set; one of another format, or none, reads as nothing.
TEST(XUserTest, ReadsAThirtyTwoBitPropertyOnlyWhereThereIsOne) {
  testing_support::XvfbServer xvfb{640, 480};
  testing_support::XUser user;
  const xcb_atom_t rootPicture = user.Atom("_XROOTPMAP_ID");
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(0xff336699u);
  user.SetRootPicture(picture);
  const std::optional<uint32_t> pixmap = user.Property32(user.Root(), rootPicture);
  ASSERT_TRUE(pixmap);
  EXPECT_NE(*pixmap, 0u);
  user.PaintRoot(0x000000);
  EXPECT_FALSE(user.Property32(user.Root(), rootPicture)) << "PaintRoot takes the root picture away";

  user.SetTextProperty(user.Root(), XCB_ATOM_RESOURCE_MANAGER, "Xft.dpi:\t96\n");
  EXPECT_FALSE(user.Property32(user.Root(), XCB_ATOM_RESOURCE_MANAGER)) << "text is not a 32-bit value";
}

// The keyboard's mapping as xmodmap changes it: a spare key given a symbol makes it and is spare no more;
// the modifier mapping set as read changes nothing.
TEST(XUserTest, ChangesTheKeyboardMappingAsXmodmapDoes) {
  testing_support::XvfbServer xvfb{640, 480};
  testing_support::XUser user;
  const xcb_keycode_t spare = user.SpareKey();
  ASSERT_NE(spare, 0);
  EXPECT_NE(user.SpareKey(spare), spare);
  user.MapKey(spare, XK_F35);
  EXPECT_EQ(user.KeycodeOf(XK_F35), spare);
  EXPECT_NE(user.SpareKey(), spare);

  const uint16_t alt = user.ModifierMaskOf(XK_Alt_L);
  ASSERT_NE(alt, 0);
  testing_support::XUser::ModifierKeys keys = user.ModifierMapping();
  ASSERT_EQ(keys.size(), 8u);
  ASSERT_TRUE(user.SetModifierMapping(keys));
  EXPECT_EQ(user.ModifierMapping(), keys);
  EXPECT_EQ(user.ModifierMaskOf(XK_Alt_L), alt);
}

}  // namespace
