/*
 * Runs the program on X11: the desktop callback builds a runtime and runs a new Orbilux in it.
 */
#include "app/Orbilux.h"
#include "platform/desktop/x11/RunOnX11.h"
#include "platform/framework/Runtime.h"

int main(int argc, char** argv) {
  return desktop::RunOnX11(argc, argv, [](desktop::Desktop& desktop) {
    framework::Runtime runtime(desktop);
    return runtime.Run(framework::New<Orbilux>());
  });
}
