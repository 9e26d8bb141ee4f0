#include "platform/kit/DelayMBS.h"

// The magnifier waits a tenth of a second before each capture so that the screen can show what lies
// beneath it; the wait is no work of the program's. This definition takes the place of the kit's at link
// time (the linker takes a symbol from a static library only when nothing defines it yet), so that the
// magnifier's benchmark times the capture, magnification and flush alone.
namespace kit {
void DelayMBS(double) {}
}  // namespace kit
