// The smallest pointer highlighter the ring is measured against: a ring-shaped override-redirect window
// that follows the pointer, with nothing between the X server and it. For every raw motion it asks where
// the pointer is and moves the window there: one query and one move per event, no toolkit, no batching.
#include "HighlighterWindow.h"

#include <cstdlib>

namespace {

// A function of its own, so that a profiler can count this part alone.
[[gnu::noinline]] void Follow(const HighlighterWindow& highlighter) {
  while (xcb_generic_event_t* event = xcb_wait_for_event(highlighter.Connection())) {
    highlighter.Handle(*event);
    free(event);
  }
}

}  // namespace

int main() {
  const HighlighterWindow highlighter("orbilux-baseline-highlighter");
  if (!highlighter.Open()) return 1;
  Follow(highlighter);
  return 0;
}
