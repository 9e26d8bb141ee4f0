#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace desktop {

// The display the desktop connects to, as $DISPLAY names it, for messages.
std::string DisplayName();

// One line about an X error: its code (and name, for the core ones), the request that caused it by major
// and minor opcode, the resource and the sequence number.
std::string ErrorText(const xcb_generic_error_t& error);

// Frees what xcb hands out with malloc (replies, events, errors).
struct XcbFree {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// One xcb connection and its default screen as the connection setup describes it (root window, visuals,
// depths), shared by the desktop and the overlays it made (an overlay may outlive the desktop object and
// must still be able to free its window). The root's current size and the main screen are X11Screen's.
class X11Connection {
 public:
  // Connects to the display $DISPLAY names; throws std::runtime_error ("cannot open the X display ...")
  // when it cannot.
  X11Connection();
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  xcb_connection_t* get() const { return connection_; }
  xcb_screen_t* screen() const { return screen_; }
  xcb_window_t root() const { return screen_->root; }
  int screenNumber() const { return screenNumber_; }
  int fd() const { return xcb_get_file_descriptor(connection_); }
  // The server closed the connection (a killed client, a server that went away) or it broke otherwise;
  // xcb then answers every request with nothing.
  bool broken() const { return xcb_connection_has_error(connection_) != 0; }

  xcb_atom_t atom(const std::string& name);  // interned once, then remembered
  bool hasExtension(xcb_extension_t* extension) const;
  // Whether a compositing manager runs: it owns the _NET_WM_CM_S<screen> selection.
  bool compositorRunning();
  xcb_atom_t compositorSelection();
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

  // The only ways to wait for the server. While xcb waits for a reply, and even while it writes, it reads
  // every event that has arrived into its own queue, where the socket notifier cannot see it; each of
  // these therefore asks the desktop to come back and drain once the current work is done.
  //
  // The reply to a request, e.g. reply(xcb_get_geometry_reply, xcb_get_geometry(c, window)); null when
  // the server answered with an error or the connection is broken.
  template <class Reply, class Cookie>
  XcbReply<Reply> reply(Reply* (*wait)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                        Cookie cookie) const {
    XcbReply<Reply> answer{wait(connection_, cookie, nullptr)};
    if (!answer) noticeIfLost();
    serviceSoon();
    return answer;
  }
  // The outcome of a checked request: null when the server carried it out, else its error. A broken
  // connection also gives null here, as xcb has no error to hand out: see setLostHandler.
  XcbReply<xcb_generic_error_t> check(xcb_void_cookie_t cookie) const;
  // Called when a wait finds the connection broken, before the wait returns: the caller's next step
  // would rest on an answer that never came (a check passes, extension data is gone). The desktop ends
  // the program there; without a handler the wait just returns.
  void setLostHandler(std::function<void()> handler) { lostHandler_ = std::move(handler); }
  // Sends the requests now.
  void flush() const;
  // Asks the desktop to come back once the current work is done (see setServiceHook); answers False when
  // no desktop will, and then the caller must not leave anything waiting for it.
  bool serviceSoon() const;

  // Errors of requests that nobody checks arrive among the events. They mean a fault of ours (or a window
  // that another client destroyed meanwhile); debug builds report each on standard error by default.
  void setErrorReport(std::function<void(const std::string& line)> report) {
    errorReport_ = std::move(report);
  }
  void reportError(const xcb_generic_error_t& error) const;

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  int screenNumber_ = 0;
  void noticeIfLost() const;

  std::function<void()> serviceHook_;
  std::function<void()> lostHandler_;
  std::function<void(const std::string&)> errorReport_;
  std::map<std::string, xcb_atom_t> atoms_;
  int shmPixmaps_ = -1;  // not asked yet
};

}  // namespace desktop
