// A first start, with no settings yet, asks the update server for the version page: the defaults it
// writes switch the check at start-up on, and the start-up that wrote them acts on them.
#include "tests/support/HttpTestServers.h"
#include "tests/support/ProgramFixture.h"
#include "update/cAutoUpdate.h"

#include <gtest/gtest.h>

#include <filesystem>

using testing_support::ScriptedServer;
using testing_support::ServerConnection;

namespace {

using FirstStartUpdateCheckTest = testing_support::ProgramFixture;

}  // namespace

TEST_F(FirstStartUpdateCheckTest, AsksTheUpdateServerOnceAndSaysNothingWhenNothingIsNewer) {
  ScriptedServer server(
      [](ServerConnection& c) { c.Send(ScriptedServer::Answer("<version>1.1.1</version>")); });
  cAutoUpdate::UpdateHost() = server.Host();
  ASSERT_FALSE(std::filesystem::exists(home.Config() / "OrbiluxGeneralSettings.ini"));

  ASSERT_TRUE(Start());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].rfind("GET /autoupdate/orbilux.html HTTP/1.0\r\n", 0), 0u)
      << server.Requests()[0];
  EXPECT_TRUE(dialogs.Shown().empty()) << "the start-up check speaks only of a newer version";
}
