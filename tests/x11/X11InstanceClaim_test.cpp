/*
 * Checks that the per-user instance selection name comes from the uid, and that
 * X11InstanceClaim::Take succeeds only while no other connection owns that selection. For each of
 * three endings (claim released, connection closed, client killed by another client), a first
 * claim is taken, a rival is refused, the ending runs, and the rival then succeeds.
 */
#include "platform/desktop/x11/X11InstanceClaim.h"
#include "tests/support/PollUntil.h"
#include "tests/support/XUser.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <unistd.h>

namespace x11_testing {
namespace {

using desktop::X11Connection;
using desktop::X11InstanceClaim;
using testing_support::PollUntil;

TEST(X11InstanceClaim, TheSelectionIsNamedForTheUser) {
  EXPECT_EQ(desktop::InstanceSelectionName(1000), "_ORBILUX_INSTANCE_U1000");
  EXPECT_NE(desktop::InstanceSelectionName(1000), desktop::InstanceSelectionName(1001));
}

// One claim per session: a second one is refused while the first lasts, and taken once the first is
// gone, however it went. A program killed with its connection leaves nothing behind.
TEST(X11InstanceClaim, OneClaimAtATimeUntilItsConnectionEnds) {
  testing_support::XvfbServer xvfb(320, 240);
  testing_support::XUser user;
  const std::string name = desktop::InstanceSelectionName(static_cast<unsigned>(getuid()));
  struct Ending {
    const char* name;
    std::function<void(std::unique_ptr<X11InstanceClaim>&, std::shared_ptr<X11Connection>&)> end;
  } endings[] = {
      {"the claim let go",
       [](auto& claim, auto& connection) {
         claim.reset();
         // Flushing sends the release to the server now, so the poll below does not wait on a
         // buffered request.
         connection->flush();
       }},
      {"the connection closed",
       [](auto& claim, auto& connection) {
         claim.reset();
         connection.reset();
       }},
      {"the client killed, as in a crash", [&](auto& claim, auto&) { user.KillClient(claim->window()); }},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    auto first = std::make_shared<X11Connection>();
    auto claim = X11InstanceClaim::Take(first);
    ASSERT_TRUE(claim);
    EXPECT_TRUE(user.SelectionOwned(name.c_str()));
    auto second = std::make_shared<X11Connection>();
    EXPECT_FALSE(X11InstanceClaim::Take(second)) << "while the first holds it";
    // The ending gets the claim and connection by reference, so the resets it does drop this
    // loop's own holds.
    ending.end(claim, first);
    // Ownership is read through the separate user connection, and polled because the server clears
    // it on its own time.
    ASSERT_TRUE(PollUntil([&] { return !user.SelectionOwned(name.c_str()); }));
    // The same connection that was refused above now succeeds, so a refused Take leaves it usable.
    EXPECT_TRUE(X11InstanceClaim::Take(second)) << "once the first is gone";
  }
}

}  // namespace
}  // namespace x11_testing
