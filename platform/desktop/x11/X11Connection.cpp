#include "platform/desktop/x11/X11Connection.h"

#include <stdexcept>

namespace desktop {

X11Connection::X11Connection() {
  int screenNumber = 0;
  connection_ = xcb_connect(nullptr, &screenNumber);
  if (!connection_ || xcb_connection_has_error(connection_)) {
    if (connection_) xcb_disconnect(connection_);
    throw std::runtime_error("cannot open the X display");
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  screen_ = it.data;
}

X11Connection::~X11Connection() { xcb_disconnect(connection_); }

}  // namespace desktop
