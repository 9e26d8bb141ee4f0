#pragma once

#include "platform/pixels/OverlayPixels.h"
#include "platform/desktop/x11/X11Connection.h"

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <vector>

namespace desktop {

class X11ShmSegment;

// An overlay's picture on the server: a pixmap of the window's size, and the pixels it holds as the
// server takes them (converted, 32 bits each, in the server's byte order) here in our memory.
//
// Three ways to keep the two the same, the best the server allows:
// - a shared-memory pixmap: our memory is the pixmap, and writing a row is all it takes;
// - shared memory put into a plain pixmap (MIT-SHM without shared pixmaps): one copy by the server;
// - PutImage through the socket (no MIT-SHM, a remote display, or a picture too small to be worth it).
// With shared memory the server reads our memory whenever it gets to a request; beginWrite() waits until
// it has read what the last send() and the requests after it needed.
class X11OverlayStore {
 public:
  X11OverlayStore(std::shared_ptr<X11Connection> connection, uint8_t depth, int width, int height);
  ~X11OverlayStore();
  X11OverlayStore(const X11OverlayStore&) = delete;
  X11OverlayStore& operator=(const X11OverlayStore&) = delete;

  xcb_pixmap_t pixmap() const { return pixmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t* row(int y) { return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_); }

  void beginWrite();
  // Makes the pixmap hold what was written into rect; requests that read the pixmap may follow.
  void send(const pixels::ShapeRect& rect);
  // Puts rect of the pixmap on a drawable of its depth (the window): a plain copy, which the server does
  // faster than repainting the window's background tile.
  void copyTo(xcb_drawable_t drawable, const pixels::ShapeRect& rect);
  // To be called after the last request that reads the pixmap for this change.
  void endReads();
  // The pixels of another store where the two overlap; the rest stays clear.
  void copyFrom(X11OverlayStore& other);

 private:
  std::shared_ptr<X11Connection> connection_;
  uint8_t depth_;
  int width_;
  int height_;
  xcb_pixmap_t pixmap_ = XCB_NONE;
  xcb_gcontext_t gc_ = XCB_NONE;
  std::unique_ptr<X11ShmSegment> shm_;
  bool sharedPixmap_ = false;
  std::vector<uint32_t> local_;  // the pixels when there is no shared memory
  uint32_t* pixels_ = nullptr;
  std::vector<uint32_t> staging_;
  std::optional<xcb_get_input_focus_cookie_t> fence_;
};

}  // namespace desktop
