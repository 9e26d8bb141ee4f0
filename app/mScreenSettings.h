#pragma once

#include "platform/framework/Text.h"

#include <cstdint>

// The screen settings file: the control panel window's last size and place.
namespace mScreenSettings {

inline framework::String pWinHeight;
inline framework::String pWinWidth;
inline framework::String pWinLeft;
inline framework::String pWinTop;

// Fills the four values from the file when it can be opened; otherwise they stay as they are.
void LoadPrefs();
// Stores the decimal text of the four numbers and writes the file. The control panel's close saves
// its geometry through here.
void StoreGeometry(int32_t height, int32_t width, int32_t left, int32_t top);

}  // namespace mScreenSettings
