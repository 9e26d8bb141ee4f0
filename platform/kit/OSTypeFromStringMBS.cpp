/*
 * Packs up to four bytes with the first byte highest: "ab" packs as 'a', 'b', ' ', ' ', with 'a'
 * in the top byte.
 */
#include "platform/kit/OSTypeFromStringMBS.h"

namespace kit {

int32_t OSTypeFromStringMBS(const framework::String& text) {
  uint32_t code = 0;
  for (size_t i = 0; i < 4; ++i) {
    const auto c = i < text.size() ? static_cast<unsigned char>(text[i]) : static_cast<unsigned char>(' ');
    code = (code << 8) | c;
  }
  return static_cast<int32_t>(code);
}

}  // namespace kit
