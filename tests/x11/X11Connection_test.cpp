#include "platform/desktop/x11/X11Connection.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace x11_testing {
namespace {

using desktop::X11Connection;

struct Wait {
  std::string name;
  // Makes one request and waits for it; true when the wait came back empty-handed.
  std::function<bool(X11Connection&)> emptyHanded;
};

const Wait kWaits[] = {
    {"a reply",
     [](X11Connection& x) { return !x.reply(xcb_get_input_focus_reply, xcb_get_input_focus(x.get())); }},
    // A checked request that the server would carry out: xcb gives no error for it on a broken
    // connection either, so without the handler the caller would take it as done.
    {"a checked request",
     [](X11Connection& x) {
       const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
       return !x.check(xcb_change_window_attributes_checked(x.get(), x.root(), XCB_CW_EVENT_MASK, &mask));
     }},
};

TEST(X11ConnectionTest, AWaitThatFindsTheServerGoneCallsTheLostHandlerBeforeItReturns) {
  for (const Wait& wait : kWaits) {
    SCOPED_TRACE(wait.name);
    testing_support::XvfbServer xvfb{320, 240};
    X11Connection connection;
    int lost = 0;
    connection.setLostHandler([&] { ++lost; });
    wait.emptyHanded(connection);
    EXPECT_EQ(lost, 0) << "the server is still there";

    xvfb.Kill();
    wait.emptyHanded(connection);
    EXPECT_TRUE(connection.broken());
    EXPECT_GE(lost, 1);
  }
}

TEST(X11ConnectionTest, AnErrorFromALiveServerIsNoLoss) {
  testing_support::XvfbServer xvfb{320, 240};
  X11Connection connection;
  int lost = 0;
  connection.setLostHandler([&] { ++lost; });
  xcb_connection_t* c = connection.get();
  EXPECT_FALSE(connection.reply(xcb_get_geometry_reply, xcb_get_geometry(c, 0x7fffffff)));
  EXPECT_TRUE(connection.check(xcb_map_window_checked(c, 0x7fffffff)));
  EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace x11_testing
