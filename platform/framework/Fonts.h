#pragma once

#include "platform/framework/Text.h"

#include <QFont>

namespace framework {

// "System" is the desktop's UI font, "SmallSystem" the same a size smaller; any other name is looked up
// through fontconfig. A size of 0 means the font's default size. Sizes are pixels.
QFont FontFor(const String& name, int size);

}  // namespace framework
