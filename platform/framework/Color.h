#pragma once

#include <cstdint>

namespace framework {

// A 24-bit RGB value: red in bits 16 to 23, green 8 to 15, blue 0 to 7.
using Color = uint32_t;

// Components outside 0 to 255 are clamped to that range, as the framework's colour function does.
inline Color RGB(int red, int green, int blue) {
  auto clamp = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
  return (clamp(red) << 16) | (clamp(green) << 8) | clamp(blue);
}

inline int RedOf(Color c) { return static_cast<int>((c >> 16) & 255); }
inline int GreenOf(Color c) { return static_cast<int>((c >> 8) & 255); }
inline int BlueOf(Color c) { return static_cast<int>(c & 255); }

}  // namespace framework
