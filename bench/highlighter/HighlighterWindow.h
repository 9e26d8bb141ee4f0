#pragma once

#include <xcb/xcb.h>

// What the baseline pointer highlighters share: a ring-shaped override-redirect window that follows the
// pointer, and the one step that follows it. The ring's window is 100 x 100 with the pointer at (30, 28)
// and a ring 5 pixels wide about (28.5, 29.5), as the program places and draws its own, so that the
// server repaints as much for a highlighter as for the program.
class HighlighterWindow {
 public:
  // Connects to the display, asks for raw motion of every master pointer on the root and maps the
  // window, named with the class given; Open() answers whether all of that worked.
  explicit HighlighterWindow(const char* windowClass);
  ~HighlighterWindow();
  HighlighterWindow(const HighlighterWindow&) = delete;
  HighlighterWindow& operator=(const HighlighterWindow&) = delete;

  bool Open() const { return window_ != XCB_NONE; }
  xcb_connection_t* Connection() const { return c_; }

  // For an event from the connection: a raw motion gets one pointer query and one move to the pointer,
  // sent at once.
  void Handle(const xcb_generic_event_t& event) const;

 private:
  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  xcb_window_t window_ = XCB_NONE;
};
