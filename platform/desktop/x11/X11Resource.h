#pragma once

#include "platform/desktop/x11/X11Connection.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <utility>

namespace desktop {

// Owns one X resource that this client made (a window, a colormap) as std::unique_ptr owns memory: the
// resource is freed with its own request when the owner goes or is reset, and ownership only moves.
template <xcb_void_cookie_t (*Free)(xcb_connection_t*, uint32_t)>
class X11Resource {
 public:
  X11Resource() = default;
  X11Resource(std::shared_ptr<X11Connection> connection, uint32_t id)
      : connection_(std::move(connection)), id_(id) {}
  ~X11Resource() { reset(); }
  X11Resource(X11Resource&& other) noexcept
      : connection_(std::move(other.connection_)), id_(std::exchange(other.id_, 0)) {}
  X11Resource& operator=(X11Resource&& other) noexcept {
    if (this != &other) {
      reset();
      connection_ = std::move(other.connection_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  X11Resource(const X11Resource&) = delete;
  X11Resource& operator=(const X11Resource&) = delete;

  uint32_t get() const { return id_; }
  // X names the resource by its id in every request: the owner stands for it there.
  operator uint32_t() const { return id_; }
  void reset() {
    if (id_ != 0 && connection_) Free(connection_->get(), id_);
    id_ = 0;
  }

 private:
  std::shared_ptr<X11Connection> connection_;
  uint32_t id_ = 0;
};

using X11Window = X11Resource<xcb_destroy_window>;
using X11Colormap = X11Resource<xcb_free_colormap>;

}  // namespace desktop
