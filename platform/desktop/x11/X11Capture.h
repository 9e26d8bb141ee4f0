#pragma once

#include "platform/desktop/Desktop.h"
#include "platform/desktop/x11/CapturePixels.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Screen.h"
#include "platform/pixels/ServerPixels.h"

#include <QImage>

#include <memory>

namespace desktop {

class X11ShmSegment;

// Pictures of the root window: through shared memory where the server offers MIT-SHM (the pixels then
// never pass the socket), with GetImage otherwise. What lies outside the root is transparent black.
class X11Capture {
 public:
  X11Capture(std::shared_ptr<X11Connection> connection, std::shared_ptr<const X11Screen> layout);
  ~X11Capture();
  X11Capture(const X11Capture&) = delete;
  X11Capture& operator=(const X11Capture&) = delete;

  QImage capture(const ScreenRect& rect);

 private:
  std::shared_ptr<X11Connection> connection_;
  std::shared_ptr<const X11Screen> screen_;
  pixels::ServerPixelFormat format_;
  bool formatKnown_ = false;
  bool shmUsable_ = true;
  std::unique_ptr<X11ShmSegment> shm_;  // kept and grown: the magnifier captures on every release
};

}  // namespace desktop
