/*
 * Keeps an overlay's picture both in local memory and in a server pixmap, and keeps the two
 * matching. The constructor picks the best path the server allows: a shared-memory pixmap, shared
 * memory put into a plain pixmap, or PutImage through the socket. A change runs beginWrite(), then
 * writes into row(), then send(), then any copyTo() reads, then endReads(). With shared memory,
 * fence_ holds a GetInputFocus cookie whose reply proves the server has finished reading.
 */
#include "platform/desktop/x11/X11OverlayStore.h"

#include "platform/desktop/x11/X11ShmSegment.h"

#include <xcb/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace desktop {

namespace {

// Below this many bytes a picture goes through the socket: setting up shared memory and fencing its
// reuse cost more than the copy.
constexpr size_t kShmMinBytes = 64 * 1024;

// Compares the server's image byte order with the host's: a little-endian host and an LSB-first
// server give true, so pixels need no swapping.
bool ServerTakesHostOrder(const X11Connection& connection) {
  return connection.imageLsbFirst() == (std::endian::native == std::endian::little);
}

}  // namespace

X11OverlayStore::X11OverlayStore(std::shared_ptr<X11Connection> connection, uint8_t depth, int width,
                                 int height)
    : connection_(std::move(connection)), depth_(depth), width_(width), height_(height) {
  xcb_connection_t* c = connection_->get();
  // Four bytes a pixel: a 128 by 128 picture is 65536 bytes and just reaches kShmMinBytes.
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // Shared memory only holds the server's own layout: 32 bits a pixel, in the server's byte order.
  if (bytes >= kShmMinBytes && connection_->bitsPerPixel(depth) == 32 && ServerTakesHostOrder(*connection_))
    shm_ = X11ShmSegment::create(connection_, bytes);
  pixmap_ = xcb_generate_id(c);
  if (shm_ && connection_->shmPixmaps()) {
    const xcb_void_cookie_t cookie =
        xcb_shm_create_pixmap_checked(c, pixmap_, connection_->root(), static_cast<uint16_t>(width),
                                      static_cast<uint16_t>(height), depth, shm_->id(), 0);
    // A failed check means the server refused the shared pixmap; shm_ is still kept, and send()
    // then puts the shared memory into the plain pixmap.
    sharedPixmap_ = !connection_->check(cookie);
  }
  if (!sharedPixmap_)
    xcb_create_pixmap(c, depth, pixmap_, connection_->root(), static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height));
  gc_ = xcb_generate_id(c);
  const uint32_t values[] = {0, 0};
  // Foreground 0 is the clear colour for the fill below; no graphics exposures means copies raise
  // no exposure events.
  xcb_create_gc(c, gc_, pixmap_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
  if (shm_) {
    pixels_ = reinterpret_cast<uint32_t*>(shm_->data());
    std::memset(pixels_, 0, bytes);
  } else {
    local_.assign(bytes / 4, 0);
    pixels_ = local_.data();
  }
  // A shared pixmap is already clear through the memset above; a plain pixmap is filled so that it
  // matches the zeroed local pixels.
  if (!sharedPixmap_) {
    const xcb_rectangle_t all{0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    xcb_poly_fill_rectangle(c, pixmap_, gc_, 1, &all);
  }
}

X11OverlayStore::~X11OverlayStore() {
  xcb_connection_t* c = connection_->get();
  // The pixmap goes first; the shared memory's detach is queued behind anything still reading it.
  if (fence_) xcb_discard_reply(c, fence_->sequence);
  xcb_free_pixmap(c, pixmap_);
  xcb_free_gc(c, gc_);
  shm_.reset();
  connection_->flush();
}

void X11OverlayStore::beginWrite() {
  if (!fence_) return;
  // The reply only comes after the server has handled every earlier request, including those that
  // read the shared memory.
  connection_->reply(xcb_get_input_focus_reply, *fence_);
  fence_.reset();
}

void X11OverlayStore::send(const pixels::ShapeRect& rect) {
  // With a shared pixmap the written rows already are the pixmap.
  if (rect.empty() || sharedPixmap_) return;
  xcb_connection_t* c = connection_->get();
  if (shm_) {
    // The shared memory holds the whole picture, so the source is the full store size, and the
    // same offsets serve as source and destination.
    xcb_shm_put_image(c, pixmap_, gc_, static_cast<uint16_t>(width_), static_cast<uint16_t>(height_),
                      static_cast<uint16_t>(rect.x), static_cast<uint16_t>(rect.y),
                      static_cast<uint16_t>(rect.width), static_cast<uint16_t>(rect.height),
                      static_cast<int16_t>(rect.x), static_cast<int16_t>(rect.y), depth_,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shm_->id(), 0);
    return;
  }
  // Through the socket, packed to the rectangle's width, in the server's byte order, and in bands of rows
  // no longer than a request may be.
  const bool swap = !ServerTakesHostOrder(*connection_);
  staging_.resize(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height));
  for (int y = 0; y < rect.height; ++y) {
    uint32_t* target = staging_.data() + static_cast<size_t>(y) * rect.width;
    std::memcpy(target, row(rect.y + y) + rect.x, static_cast<size_t>(rect.width) * 4);
    if (swap)
      for (int x = 0; x < rect.width; ++x) target[x] = __builtin_bswap32(target[x]);
  }
  // The request length comes in 4-byte units, and 64 bytes are left for the header: with 262144
  // bytes and a rect 1000 pixels wide, (262144 - 64) / 4000 gives 65 rows per request.
  const size_t maxBytes = static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4;
  const size_t rowBytes = static_cast<size_t>(rect.width) * 4;
  const int rowsPerRequest = static_cast<int>(std::max<size_t>(1, (maxBytes - 64) / rowBytes));
  for (int done = 0; done < rect.height; done += rowsPerRequest) {
    const int band = std::min(rowsPerRequest, rect.height - done);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc_, static_cast<uint16_t>(rect.width),
                  static_cast<uint16_t>(band), static_cast<int16_t>(rect.x),
                  static_cast<int16_t>(rect.y + done), 0, depth_,
                  static_cast<uint32_t>(rowBytes * static_cast<size_t>(band)),
                  reinterpret_cast<const uint8_t*>(staging_.data() + static_cast<size_t>(done) * rect.width));
  }
}

void X11OverlayStore::copyTo(xcb_drawable_t drawable, const pixels::ShapeRect& rect) {
  const auto x = static_cast<int16_t>(rect.x), y = static_cast<int16_t>(rect.y);
  xcb_copy_area(connection_->get(), pixmap_, drawable, gc_, x, y, x, y, static_cast<uint16_t>(rect.width),
                static_cast<uint16_t>(rect.height));
}

void X11OverlayStore::endReads() {
  // Only the shared-memory paths need a fence, because PutImage carries its own copy of the
  // pixels; a fence that is already pending also covers the newer reads.
  if (shm_ && !fence_) fence_ = xcb_get_input_focus(connection_->get());
}

void X11OverlayStore::copyFrom(X11OverlayStore& other) {
  // The server may still be reading the shared memory, so this waits before overwriting it.
  beginWrite();
  const int width = std::min(width_, other.width_);
  const int height = std::min(height_, other.height_);
  for (int y = 0; y < height; ++y) std::memcpy(row(y), other.row(y), static_cast<size_t>(width) * 4);
  send({0, 0, width, height});
}

}  // namespace desktop
