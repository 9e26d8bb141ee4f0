#pragma once

#include "platform/framework/Text.h"

#include <cstdint>

namespace kit {

// A four-character code as the original platform packs it: the first character's code in the most
// significant byte. A shorter text is padded with blanks, a longer one uses its first four bytes.
int32_t OSTypeFromStringMBS(const framework::String& text);

}  // namespace kit
