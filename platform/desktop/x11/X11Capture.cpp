#include "platform/desktop/x11/X11Capture.h"

#include "platform/desktop/x11/X11ShmSegment.h"

#include <xcb/shm.h>

namespace desktop {

X11Capture::X11Capture(std::shared_ptr<X11Connection> connection, std::shared_ptr<const X11Screen> layout)
    : connection_(std::move(connection)), screen_(std::move(layout)) {
  const xcb_screen_t* screen = connection_->screen();
  const xcb_setup_t* setup = xcb_get_setup(connection_->get());
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
    if (formats.data->depth != screen->root_depth) continue;
    format_.bitsPerPixel = formats.data->bits_per_pixel;
    format_.scanlinePad = formats.data->scanline_pad;
  }
  for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths))
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
      if (visuals.data->visual_id == screen->root_visual) {
        format_.redMask = visuals.data->red_mask;
        format_.greenMask = visuals.data->green_mask;
        format_.blueMask = visuals.data->blue_mask;
        formatKnown_ = true;
      }
  format_.lsbFirst = connection_->imageLsbFirst();
  // Colour-mapped and odd-sized pixels are not read; such a root gives transparent captures.
  if (format_.bitsPerPixel % 8 != 0 || format_.bitsPerPixel > 32) formatKnown_ = false;
}

X11Capture::~X11Capture() = default;

// The rectangle is the program's, in logical pixels; the picture is the device pixels it covers.
QImage X11Capture::capture(const ScreenRect& rect) {
  const ScreenRect onRoot = screen_->toRoot(rect);
  QImage out(std::max(onRoot.width, 0), std::max(onRoot.height, 0), QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return out;
  // Beside the main screen may lie other monitors: what they show is captured too.
  const ScreenRect clip = ClipToScreen(onRoot, screen_->rootWidth(), screen_->rootHeight());
  // A rectangle wholly on the root has every pixel written below, once the server has answered; what
  // lies off the root stays transparent.
  const bool whole = clip == onRoot && formatKnown_;
  if (!whole) out.fill(0);
  if (clip.width == 0 || clip.height == 0 || !formatKnown_) return out;

  xcb_connection_t* c = connection_->get();
  const xcb_window_t root = connection_->root();
  const int stride = pixels::RowStride(clip.width, format_);
  const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(clip.height);
  const auto x = static_cast<int16_t>(clip.left), y = static_cast<int16_t>(clip.top);
  const auto w = static_cast<uint16_t>(clip.width), h = static_cast<uint16_t>(clip.height);

  const uint8_t* data = nullptr;
  XcbReply<xcb_get_image_reply_t> plain;
  if (shmUsable_ && (!shm_ || shm_->size() < bytes)) {
    shm_ = X11ShmSegment::create(connection_, bytes);
    shmUsable_ = shm_ != nullptr;
  }
  if (shm_) {
    if (connection_->reply(
            xcb_shm_get_image_reply,
            xcb_shm_get_image(c, root, x, y, w, h, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, shm_->id(), 0)))
      data = shm_->data();
  }
  if (!data) {
    plain = connection_->reply(xcb_get_image_reply,
                               xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, w, h, ~0u));
    if (plain && static_cast<size_t>(xcb_get_image_data_length(plain.get())) >= bytes)
      data = xcb_get_image_data(plain.get());
  }
  if (!data) {
    if (whole) out.fill(0);
    return out;
  }
  const int offsetX = clip.left - onRoot.left;
  const int offsetY = clip.top - onRoot.top;
  for (int row = 0; row < clip.height; ++row)
    pixels::ToArgbRow(data + static_cast<size_t>(row) * stride,
                      reinterpret_cast<uint32_t*>(out.scanLine(offsetY + row)) + offsetX, clip.width,
                      format_);
  return out;
}

}  // namespace desktop
