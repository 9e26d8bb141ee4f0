#pragma once

#include "platform/framework/ListenerFanOut.h"

namespace desktop {
class PointerListener;
}

namespace kit {

// Every object that watches the pointer hears it through the one listener the desktop reports to. The
// listeners are runtime state (a runtime starts with none); the listener the desktop holds is the same
// for the whole process, and is handed to the desktop whenever a monitor starts, since the desktop may
// have been replaced meanwhile.
framework::ListenerFanOut<desktop::PointerListener>& PointerListeners();
desktop::PointerListener& PointerFanOut();

}  // namespace kit
