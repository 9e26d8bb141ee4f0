#pragma once

// What a JPEG file's bytes say about how it was encoded, read without a decoder.
#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

// Whether a marker of this kind follows the start of the file: the start-of-frame kinds tell baseline
// (C0) from progressive (C2).
inline bool HasJpegMarker(const std::string& jpeg, unsigned char marker) {
  for (size_t i = 2; i + 1 < jpeg.size(); ++i)
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == marker)
      return true;
  return false;
}

// Every quantisation table value in the file (8-bit tables): all 1 at the encoder's best quality.
inline std::vector<int> JpegQuantisationValues(const std::string& jpeg) {
  std::vector<int> values;
  size_t i = 2;
  while (i + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[i]) == 0xFF) {
    const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
    const size_t length =
        (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
    if (marker == 0xDB) {
      for (size_t t = i + 4; t + 65 <= i + 2 + length; t += 65)
        for (size_t k = 1; k <= 64; ++k) values.push_back(static_cast<unsigned char>(jpeg[t + k]));
    }
    if (marker == 0xDA) break;  // the scans follow; no more tables before them matter here
    i += 2 + length;
  }
  return values;
}

}  // namespace testing_support
