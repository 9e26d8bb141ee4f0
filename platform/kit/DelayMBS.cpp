#include "platform/kit/DelayMBS.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Application.h"

#include <cmath>

namespace kit {

void DelayMBS(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  // What the program presented goes on the screen before the wait, not after it: other programs then
  // repaint what it uncovered while the program waits (the magnifier waits for exactly that).
  framework::CurrentDesktop().sync();
  framework::RuntimeWait(seconds);
}

}  // namespace kit
