#pragma once

#include "platform/framework/RuntimeValue.h"
#include "platform/framework/Text.h"

// The program's fixed identity and the paths of its two settings files.
namespace mProgramInfo {

inline const framework::String pProgramName = "Orbilux";
inline const framework::String pProgramVersion = "1.1.1";
inline const framework::String pProgramBuild = "120108_1430";
inline const framework::String pSubName = "Dazuvoz / Cursor Enhancement Software";

// Set once by SetConstants at start-up; empty before.
inline framework::RuntimeValue<framework::String> pGeneralSettingsFileName;
inline framework::RuntimeValue<framework::String> pScreenSettingsFileName;

// Both settings files lie directly in the Preferences folder, named after the program.
void SetConstants();

}  // namespace mProgramInfo
