// Linked only into orbilux_e2e, the end-to-end tests' build of the program, never into orbilux itself.
// The update server is the build setting ORBILUX_UPDATE_HOST, fixed when the program is configured, while
// a test serves its pages on a port the system hands out at run time; so this build takes the host from
// ORBILUX_TEST_UPDATE_HOST when that is set. Everything else is the program as it ships.
#include "update/cAutoUpdate.h"

#include <cstdlib>

namespace {

// Before main: the update check is the last step of start-up, long after static initialisation, and
// UpdateHost() is a function-local static, so there is no order to get wrong.
const bool kHostTaken = [] {
  if (const char* host = std::getenv("ORBILUX_TEST_UPDATE_HOST")) cAutoUpdate::UpdateHost() = host;
  return true;
}();

}  // namespace
