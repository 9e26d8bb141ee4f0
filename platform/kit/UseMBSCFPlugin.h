#pragma once

namespace kit {

// Makes the kit's hotkey and application-event classes ready. On this platform they need nothing
// beforehand (the desktop is reached when a hotkey is registered), so this only keeps the program's
// call in place; calling it any number of times is harmless.
void UseMBSCFPlugin();

}  // namespace kit
