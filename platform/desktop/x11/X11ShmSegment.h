#pragma once

#include "platform/desktop/x11/X11Connection.h"

#include <xcb/shm.h>

#include <cstddef>
#include <memory>

namespace desktop {

// A block of System V shared memory that the X server has attached too, so that whole pictures pass
// between us without going through the socket. Only works when the server runs on this machine.
class X11ShmSegment {
 public:
  // Nullptr when the server offers no MIT-SHM or cannot attach (a remote display).
  static std::unique_ptr<X11ShmSegment> create(std::shared_ptr<X11Connection> connection, size_t bytes);
  ~X11ShmSegment();
  X11ShmSegment(const X11ShmSegment&) = delete;
  X11ShmSegment& operator=(const X11ShmSegment&) = delete;

  xcb_shm_seg_t id() const { return segment_; }
  unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  X11ShmSegment() = default;
  std::shared_ptr<X11Connection> connection_;
  xcb_shm_seg_t segment_ = 0;
  unsigned char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace desktop
