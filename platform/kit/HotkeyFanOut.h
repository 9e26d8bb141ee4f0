#pragma once

#include "platform/framework/ListenerFanOut.h"

#include <cstdint>
#include <functional>

namespace desktop {
class HotkeyListener;
}

namespace kit {

// Every object that hears hotkey presses hears them through the one listener the desktop reports to,
// handed to the desktop whenever a hotkey is registered or an object starts listening, since the desktop
// may have been replaced meanwhile. What it passes on is runtime state: a runtime starts with no
// listeners, no lost handler and no signatures.
framework::ListenerFanOut<desktop::HotkeyListener>& HotkeyListeners();
desktop::HotkeyListener& HotkeyFanOut();
// Hears of each registered combination the desktop can no longer hold, once, with its hotkey id.
void SetHotkeyLostHandler(std::function<void(int32_t id)> handler);
// The signature each hotkey id was registered with, which its presses report (0 for an unknown id).
void RememberHotkeySignature(int32_t id, int32_t signature);
int32_t HotkeySignature(int32_t id);

}  // namespace kit
