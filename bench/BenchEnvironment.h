#pragma once

#include "tests/support/XUser.h"

namespace desktop {
class X11Desktop;
}
namespace framework {
class Runtime;
}

namespace bench {

// What every benchmark runs against: the program's X11 desktop with the framework running on it and an
// application object whose start-up is skipped (the status item, settings and update check are not
// measured), and the X client that plays the user.
desktop::X11Desktop& Desk();
testing_support::XUser& User();
framework::Runtime& Runtime();

// Measures what the ring's CPU benchmark compares with: the X server's own cost of its motions while
// no program watches the pointer, and the minimal highlighter's and the server's while it follows them,
// plain and on Qt's event loop.
// Run before any benchmark starts the pointer monitor.
void MeasureRingBaselines();

// Where the pointer is at a step of its path: moving as a mouse reporting a thousand times a second
// does, a pixel at a time, diagonally across a 300 x 200 area again and again. The baseline window and
// the ring follow the same path, so that the server repaints as much for both.
struct Place {
  int x, y;
};
inline Place PointerPath(int step) { return {200 + step % 300, 150 + step % 200}; }

}  // namespace bench
