#pragma once

#include "platform/framework/RuntimeValue.h"
#include "platform/framework/Text.h"

// The general settings file: default magnifier size, update check at start-up, control panel at start-up.
namespace mGeneralSettings {

// Empty until LoadPrefs.
inline framework::RuntimeValue<framework::String> pZoomSize;
inline framework::RuntimeValue<framework::String> pUpdateAtStartup;
inline framework::RuntimeValue<framework::String> pControlPanel;

// Assigns the defaults, then reads the file, or writes a new one with the defaults when there is none.
// A file that is there but cannot be read is left alone: the defaults then hold in memory only.
void LoadPrefs();
// Stores the three values and writes the file.
void SavePrefs(const framework::String& zoomSize, const framework::String& updateAtStartup,
               const framework::String& controlPanel);

}  // namespace mGeneralSettings
