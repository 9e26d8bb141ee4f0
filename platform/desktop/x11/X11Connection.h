#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace desktop {

// Frees what xcb hands out with malloc (replies, events, errors).
struct XcbFree {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// One xcb connection and its default screen, shared by the desktop and the overlays it made (an
// overlay may outlive the desktop object and must still be able to free its window).
class X11Connection {
 public:
  X11Connection();  // throws std::runtime_error when the display cannot be opened
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  xcb_connection_t* get() const { return connection_; }
  xcb_screen_t* screen() const { return screen_; }
  xcb_window_t root() const { return screen_->root; }
  int screenNumber() const { return screenNumber_; }
  int fd() const { return xcb_get_file_descriptor(connection_); }

  // The root window's current size. The connection setup only tells the size at connect time; the
  // desktop keeps this up to date from the root's ConfigureNotify (RandR resizes the root).
  int rootWidth() const { return rootWidth_; }
  int rootHeight() const { return rootHeight_; }
  void setRootSize(int width, int height) { rootWidth_ = width, rootHeight_ = height; }

  xcb_atom_t atom(const std::string& name);  // interned once, then remembered
  bool hasExtension(xcb_extension_t* extension) const;
  // Whether a compositing manager runs: it owns the _NET_WM_CM_S<screen> selection.
  bool compositorRunning();
  // The server's bits per pixel for images of this depth (0 when the server offers no such format).
  int bitsPerPixel(int depth) const;
  // Whether the server makes pixmaps of shared memory (MIT-SHM 1.1 with shared pixmaps, Z-format).
  bool shmPixmaps();
  bool imageLsbFirst() const {
    return xcb_get_setup(connection_)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  }

  // The desktop's way back to the connection once the current work is done: it puts up what overlays
  // presented, flushes the requests and drains the events. Without one (the desktop gone) requests are
  // flushed at once.
  void setServiceHook(std::function<void()> hook) { serviceHook_ = std::move(hook); }
  // While xcb waits for a reply, and even while it writes, it reads every event that has arrived into
  // its own queue; the socket notifier then has nothing left to fire for. So whoever waits for a reply
  // or flushes asks the desktop to come back soon and drain.
  void noteRoundTrip() const {
    if (serviceHook_) serviceHook_();
  }
  void flush() const {
    xcb_flush(connection_);
    if (serviceHook_) serviceHook_();
  }
  bool serviced() const { return static_cast<bool>(serviceHook_); }
  // Requests that should go out soon but may wait for more to join them in one write.
  void flushSoon() const {
    if (serviceHook_)
      serviceHook_();
    else
      xcb_flush(connection_);
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  int screenNumber_ = 0;
  int rootWidth_ = 0;
  int rootHeight_ = 0;
  std::function<void()> serviceHook_;
  std::map<std::string, xcb_atom_t> atoms_;
  int shmPixmaps_ = -1;  // not asked yet
};

}  // namespace desktop
