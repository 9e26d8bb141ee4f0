#pragma once

#include <cstdint>

// Globals shared by the shell and the overlays.
namespace mCodeBaseGlv {

// The main screen's size in pixels, measured once at start-up; 0 before.
inline int32_t pMainScreenWidth = 0;
inline int32_t pMainScreenHeight = 0;
// The current magnifier size in pixels: 400 from program start until start-up or the user changes it.
inline int32_t pZoomSize = 400;

}  // namespace mCodeBaseGlv
