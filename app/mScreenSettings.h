#pragma once

#include "platform/framework/RuntimeValue.h"
#include "platform/framework/Text.h"

#include <cstdint>

// The screen settings file: the control panel window's last size and place.
namespace mScreenSettings {

// Empty until LoadPrefs finds the file.
inline framework::RuntimeValue<framework::String> pWinHeight;
inline framework::RuntimeValue<framework::String> pWinWidth;
inline framework::RuntimeValue<framework::String> pWinLeft;
inline framework::RuntimeValue<framework::String> pWinTop;

// Fills the four values from the file when it can be opened; otherwise they stay as they are.
void LoadPrefs();
// Takes the control panel's size and place as they are now (the panel's close calls it) and writes them.
void SavePrefs();
// The writing half: stores the decimal text of the four numbers and writes the file.
void StoreGeometry(int32_t height, int32_t width, int32_t left, int32_t top);

}  // namespace mScreenSettings
