#pragma once

#include <xcb/xcb.h>

#include <memory>

namespace desktop {

// Frees what xcb hands out with malloc (replies, events, errors).
struct XcbFree {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// One xcb connection and its default screen.
class X11Connection {
 public:
  X11Connection();  // throws std::runtime_error when the display cannot be opened
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  xcb_connection_t* get() const { return connection_; }
  xcb_screen_t* screen() const { return screen_; }
  xcb_window_t root() const { return screen_->root; }
  int fd() const { return xcb_get_file_descriptor(connection_); }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
};

}  // namespace desktop
