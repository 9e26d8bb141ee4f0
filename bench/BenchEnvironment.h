#pragma once

#include "bench/BenchDisplay.h"

namespace desktop {
class X11Desktop;
}

namespace bench {

// What every benchmark runs against: the program's X11 desktop with the framework running on it and an
// application object whose start-up is skipped (the status item, settings and update check are not
// measured), and the benchmarks' own X client.
desktop::X11Desktop& Desk();
BenchDisplay& Display();

// Where the pointer is at a step of its path: moving as a mouse reporting a thousand times a second
// does, a pixel at a time, diagonally across a 300 x 200 area again and again. The baseline window and
// the ring follow the same path, so that the server repaints as much for both.
struct Place {
  int x, y;
};
inline Place PointerPath(int step) { return {200 + step % 300, 150 + step % 200}; }

// Runs Qt's event loop until the condition holds; False after two seconds without it.
bool RunUntil(bool (*condition)(void*), void* data);

template <class F>
bool RunUntil(F&& condition) {
  return RunUntil([](void* f) { return (*static_cast<F*>(f))(); }, &condition);
}

}  // namespace bench
