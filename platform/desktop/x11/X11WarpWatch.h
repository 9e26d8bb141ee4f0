#pragma once

#include "platform/desktop/x11/X11Connection.h"

#include <QObject>

#include <xcb/xcb.h>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace desktop {

// Tells when a program moves the pointer: a window manager, a script (`xdotool mousemove`), a toolkit
// that warps it. A warp makes no raw motion, so the pointer monitor alone would not see it until the
// next click. The RECORD extension hands over a copy of every client's warp request (the core
// WarpPointer and XInput's XIWarpPointer) on a connection of its own; the socket notifier watches it, so
// nothing runs, and nothing polls, while nobody warps.
class X11WarpWatch : public QObject {
 public:
  // Answers null when the server has no RECORD extension or refuses to record. `warped` is called on the
  // event loop once per batch of warps that arrived together, after the server carried them out.
  static std::unique_ptr<X11WarpWatch> Start(std::shared_ptr<X11Connection> connection,
                                             std::function<void()> warped);
  ~X11WarpWatch() override;
  X11WarpWatch(const X11WarpWatch&) = delete;
  X11WarpWatch& operator=(const X11WarpWatch&) = delete;

 private:
  X11WarpWatch(std::shared_ptr<X11Connection> connection, xcb_connection_t* data, uint32_t context,
               std::function<void()> warped);
  void read();
  void stop();

  std::shared_ptr<X11Connection> connection_;  // makes and ends the recording context
  xcb_connection_t* data_;                     // receives what is recorded, and nothing else
  uint32_t context_;
  unsigned int enableSequence_ = 0;
  std::function<void()> warped_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace desktop
