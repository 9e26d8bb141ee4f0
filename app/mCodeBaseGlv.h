#pragma once

#include "platform/framework/RuntimeValue.h"

#include <cstdint>

// Globals shared by the shell and the overlays; each run of the program starts with these values.
namespace mCodeBaseGlv {

// The main screen's size in pixels, measured once at start-up; 0 before.
inline framework::RuntimeValue<int32_t> pMainScreenWidth{0};
inline framework::RuntimeValue<int32_t> pMainScreenHeight{0};
// The current magnifier size in pixels: 400 from program start until start-up or the user changes it.
inline framework::RuntimeValue<int32_t> pZoomSize{400};

}  // namespace mCodeBaseGlv
