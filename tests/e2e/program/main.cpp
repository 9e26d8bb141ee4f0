// The end-to-end tests' build of the program, never orbilux itself: the program as it ships, except that
// its update server comes from ORBILUX_TEST_UPDATE_HOST when that is set. The update server is the build
// setting ORBILUX_UPDATE_HOST, fixed when the program is configured, while a test serves its pages on a
// port the system hands out at run time.
#include "app/Orbilux.h"
#include "platform/desktop/x11/RunOnX11.h"
#include "platform/framework/Runtime.h"
#include "update/cAutoUpdate.h"

#include <cstdlib>

int main(int argc, char** argv) {
  return desktop::RunOnX11(argc, argv, [](desktop::Desktop& desktop) {
    framework::Runtime runtime(desktop);
    // Once the run has begun: a runtime starts every value of the program at its start value.
    if (const char* host = std::getenv("ORBILUX_TEST_UPDATE_HOST")) cAutoUpdate::UpdateHost() = host;
    return runtime.Run(framework::New<Orbilux>());
  });
}
