#include "platform/desktop/x11/X11Overlay.h"

#include "platform/desktop/x11/KeyModifiers.h"
#include "platform/desktop/x11/X11OverlayRouter.h"
#include "platform/desktop/x11/X11ShmSegment.h"

#include <xcb/shape.h>

#include <algorithm>
#include <cstring>

namespace desktop {

namespace {

// Below this many bytes a change goes through the socket: setting up the shared memory and fencing its
// reuse costs more than the copy.
constexpr size_t kShmMinBytes = 64 * 1024;

constexpr uint16_t kButtonsMask = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;

// X windows are at least one pixel wide and at most 32767 (the coordinates are 16-bit).
int WindowExtent(int size) { return std::clamp(size, 1, 32767); }
uint32_t WindowPosition(int position) { return static_cast<uint32_t>(std::clamp(position, -32768, 32767)); }

xcb_visualid_t FindArgbVisual(const xcb_screen_t* screen) {
  for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
    if (depths.data->depth != 32) continue;
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
      if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return visuals.data->visual_id;
  }
  return XCB_NONE;
}

// The caller's picture as this window's size in premultiplied ARGB32: a picture of another size is cut
// or padded with clear pixels rather than refused.
QImage Fitted(const QImage& picture, int width, int height) {
  QImage image = picture.format() == QImage::Format_ARGB32_Premultiplied
                     ? picture
                     : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.width() == width && image.height() == height) return image;
  QImage fitted(width, height, QImage::Format_ARGB32_Premultiplied);
  fitted.fill(0);
  const int rows = std::min(height, image.height());
  const size_t bytes = static_cast<size_t>(std::min(width, image.width())) * 4;
  for (int y = 0; y < rows; ++y) std::memcpy(fitted.scanLine(y), image.constScanLine(y), bytes);
  return fitted;
}

}  // namespace

X11Overlay::X11Overlay(std::shared_ptr<X11Connection> connection, std::shared_ptr<X11OverlayRouter> router,
                       const ScreenRect& rect, bool composited)
    : connection_(std::move(connection)), router_(router), geometry_(rect) {
  xcb_connection_t* c = connection_->get();
  xcb_screen_t* screen = connection_->screen();
  xcb_visualid_t visual = screen->root_visual;
  depth_ = screen->root_depth;
  if (composited) {
    if (const xcb_visualid_t argb = FindArgbVisual(screen)) {
      visual = argb;
      depth_ = 32;
      composited_ = true;
    }
  }
  shapeAvailable_ = connection_->hasExtension(&xcb_shape_id);
  width_ = WindowExtent(rect.width);
  height_ = WindowExtent(rect.height);
  createStore(width_, height_);

  if (composited_) {
    colormap_ = xcb_generate_id(c);
    xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap_, screen->root, visual);
  }
  // A window of another depth than its parent needs its own border pixel and colormap, or X refuses it.
  // Override-redirect keeps the window manager out: no frame, no focus, no placement of its own.
  const uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY |
                        XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK |
                        (composited_ ? uint32_t{XCB_CW_COLORMAP} : 0u);
  const uint32_t values[] = {
      pixmap_,
      0,
      XCB_GRAVITY_NORTH_WEST,
      1,
      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
      colormap_};
  window_ = xcb_generate_id(c);
  xcb_create_window(c, depth_, window_, screen->root, static_cast<int16_t>(WindowPosition(rect.left)),
                    static_cast<int16_t>(WindowPosition(rect.top)), static_cast<uint16_t>(width_),
                    static_cast<uint16_t>(height_), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual, mask, values);
  // Named, so that tools and tests can tell the program's overlays from other windows.
  static const char kClass[] = "orbilux-overlay\0Orbilux";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      sizeof(kClass), kClass);
  // Nothing is drawn yet, so nothing of the window shows and no click is taken.
  if (shapeAvailable_) sendShape();
  router->add(window_, this);
  xcb_flush(c);
}

X11Overlay::~X11Overlay() { close(); }

void X11Overlay::createStore(int width, int height) {
  xcb_connection_t* c = connection_->get();
  pixmap_ = xcb_generate_id(c);
  xcb_create_pixmap(c, depth_, pixmap_, connection_->root(), static_cast<uint16_t>(width),
                    static_cast<uint16_t>(height));
  if (gc_ == XCB_NONE) {
    gc_ = xcb_generate_id(c);
    const uint32_t values[] = {0, 0};
    xcb_create_gc(c, gc_, pixmap_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
  }
  const xcb_rectangle_t all{0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
  xcb_poly_fill_rectangle(c, pixmap_, gc_, 1, &all);
  shown_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  shown_.fill(0);
  spans_.assign(static_cast<size_t>(height), {});
}

void X11Overlay::resizeStore(int width, int height) {
  xcb_connection_t* c = connection_->get();
  const xcb_pixmap_t oldPixmap = pixmap_;
  const QImage oldShown = shown_;
  createStore(width, height);
  const int keepWidth = std::min(width, oldShown.width());
  const int keepHeight = std::min(height, oldShown.height());
  xcb_copy_area(c, oldPixmap, pixmap_, gc_, 0, 0, 0, 0, static_cast<uint16_t>(keepWidth),
                static_cast<uint16_t>(keepHeight));
  for (int y = 0; y < keepHeight; ++y)
    std::memcpy(shown_.scanLine(y), oldShown.constScanLine(y), static_cast<size_t>(keepWidth) * 4);
  // The background must be the new picture before the window grows, or the server paints the new part
  // from the old, smaller one.
  xcb_change_window_attributes(c, window_, XCB_CW_BACK_PIXMAP, &pixmap_);
  xcb_free_pixmap(c, oldPixmap);
  waitForShmRead();
  shm_.reset();
  width_ = width;
  height_ = height;
  if (shapeAvailable_) {
    updateSpans({0, height - 1});
    sendShape();
  }
}

void X11Overlay::setGeometry(const ScreenRect& rect) {
  if (rect == geometry_) return;
  geometry_ = rect;
  if (!open_) return;
  const int width = WindowExtent(rect.width);
  const int height = WindowExtent(rect.height);
  if (width != width_ || height != height_) resizeStore(width, height);
  // One request moves and resizes, and keeps the overlay above windows raised since it was shown.
  const uint32_t values[] = {WindowPosition(rect.left), WindowPosition(rect.top),
                             static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                             XCB_STACK_MODE_ABOVE};
  xcb_configure_window(connection_->get(), window_,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE,
                       values);
  xcb_flush(connection_->get());
}

void X11Overlay::show() {
  if (!open_) return;
  xcb_connection_t* c = connection_->get();
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(c, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  xcb_map_window(c, window_);
  xcb_flush(c);
}

void X11Overlay::present(const QImage& picture) {
  if (!open_) return;
  const QImage fitted = Fitted(picture, width_, height_);
  const RowRange rows = ChangedRows(shown_, fitted);
  if (rows.empty()) return;
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  for (int y = rows.first; y <= rows.last; ++y)
    std::memcpy(shown_.scanLine(y), fitted.constScanLine(y), rowBytes);
  // Pixels before shape: a part that the new shape uncovers is painted from the updated background.
  upload(rows);
  if (shapeAvailable_ && updateSpans(rows)) sendShape();
  xcb_flush(connection_->get());
}

void X11Overlay::upload(const RowRange& rows) {
  xcb_connection_t* c = connection_->get();
  // Every server with a 24- or 32-bit visual stores its pixels in 32 bits; a display of fewer colours
  // gets the shape but not the pixels.
  if (connection_->bitsPerPixel(depth_) != 32) return;
  const int count = rows.last - rows.first + 1;
  const size_t bytes = static_cast<size_t>(width_) * 4 * static_cast<size_t>(count);
  if (!shm_ && bytes >= kShmMinBytes)
    shm_ = X11ShmSegment::create(connection_, static_cast<size_t>(width_) * 4 * static_cast<size_t>(height_));
  if (shm_) {
    waitForShmRead();
    convertRows(rows, reinterpret_cast<uint32_t*>(shm_->data()) + static_cast<size_t>(rows.first) * width_);
    xcb_shm_put_image(c, pixmap_, gc_, static_cast<uint16_t>(width_), static_cast<uint16_t>(height_), 0,
                      static_cast<uint16_t>(rows.first), static_cast<uint16_t>(width_),
                      static_cast<uint16_t>(count), 0, static_cast<int16_t>(rows.first), depth_,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shm_->id(), 0);
    // The server reads the shared memory when it gets to the request; the reply to a request sent after
    // it says that it has, and is awaited only before the memory is written again.
    shmFence_ = xcb_get_input_focus(c);
  } else {
    uploadThroughSocket(rows);
  }
  xcb_clear_area(c, 0, window_, 0, static_cast<int16_t>(rows.first), static_cast<uint16_t>(width_),
                 static_cast<uint16_t>(count));
}

void X11Overlay::uploadThroughSocket(const RowRange& rows) {
  xcb_connection_t* c = connection_->get();
  const int count = rows.last - rows.first + 1;
  staging_.resize(static_cast<size_t>(width_) * static_cast<size_t>(count));
  convertRows(rows, staging_.data());
  // A request may not be longer than the server takes; big pictures go in bands of rows.
  const size_t maxBytes = static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4;
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  const int rowsPerRequest = static_cast<int>(std::max<size_t>(1, (maxBytes - 64) / rowBytes));
  for (int done = 0; done < count; done += rowsPerRequest) {
    const int band = std::min(rowsPerRequest, count - done);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc_, static_cast<uint16_t>(width_),
                  static_cast<uint16_t>(band), 0, static_cast<int16_t>(rows.first + done), 0, depth_,
                  static_cast<uint32_t>(rowBytes * static_cast<size_t>(band)),
                  reinterpret_cast<const uint8_t*>(staging_.data() + static_cast<size_t>(done) * width_));
  }
}

void X11Overlay::convertRows(const RowRange& rows, uint32_t* target) const {
  const bool swap = !connection_->imageLsbFirst();
  for (int y = rows.first; y <= rows.last; ++y, target += width_) {
    const auto* source = reinterpret_cast<const uint32_t*>(shown_.constScanLine(y));
    // An ARGB visual takes premultiplied pixels as they are; without one the drawn pixels show opaque.
    if (composited_)
      std::memcpy(target, source, static_cast<size_t>(width_) * 4);
    else
      OpaqueRow(source, target, width_, kOpaqueShapeAlpha);
    if (swap)
      for (int x = 0; x < width_; ++x) target[x] = __builtin_bswap32(target[x]);
  }
}

bool X11Overlay::updateSpans(const RowRange& rows) {
  const int threshold = composited_ ? kCompositedShapeAlpha : kOpaqueShapeAlpha;
  bool changed = false;
  for (int y = rows.first; y <= rows.last; ++y) {
    RowSpans spans =
        DrawnSpans(reinterpret_cast<const uint32_t*>(shown_.constScanLine(y)), width_, threshold);
    if (spans != spans_[static_cast<size_t>(y)]) {
      spans_[static_cast<size_t>(y)] = std::move(spans);
      changed = true;
    }
  }
  return changed;
}

// The bounding shape is the drawn pixels. Even with a compositor the shape is set: the clear parts then
// take no clicks, and they stay see-through should the compositor go away.
void X11Overlay::sendShape() {
  xcb_connection_t* c = connection_->get();
  const std::vector<ShapeRect> rects = BandedRects(spans_);
  std::vector<xcb_rectangle_t> xrects;
  xrects.reserve(rects.size());
  for (const ShapeRect& r : rects)
    xrects.push_back({static_cast<int16_t>(r.x), static_cast<int16_t>(r.y), static_cast<uint16_t>(r.width),
                      static_cast<uint16_t>(r.height)});
  // A noisy picture can have more rectangles than one request may carry: the first part sets the shape,
  // the others add to it. Each part of a banded list is banded itself.
  const size_t maxRects =
      (static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4 - 64) / sizeof(xcb_rectangle_t);
  size_t done = 0;
  do {
    const size_t part = std::min(maxRects, xrects.size() - done);
    xcb_shape_rectangles(c, done == 0 ? XCB_SHAPE_SO_SET : XCB_SHAPE_SO_UNION, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_YX_BANDED, window_, 0, 0, static_cast<uint32_t>(part),
                         xrects.data() + done);
    done += part;
  } while (done < xrects.size());
}

void X11Overlay::setIgnoreClicks(bool ignore) {
  if (ignore == ignoreClicks_) return;
  ignoreClicks_ = ignore;
  if (!open_ || !shapeAvailable_) return;
  xcb_connection_t* c = connection_->get();
  // An empty input shape lets every click through; no input shape at all means "as the bounding shape".
  if (ignore)
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window_, 0, 0,
                         0, nullptr);
  else
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window_, 0, 0, XCB_NONE);
  xcb_flush(c);
}

void X11Overlay::waitForShmRead() {
  if (!shmFence_) return;
  XcbReply<xcb_get_input_focus_reply_t> reply{
      xcb_get_input_focus_reply(connection_->get(), *shmFence_, nullptr)};
  shmFence_.reset();
  connection_->noteRoundTrip();
}

void X11Overlay::close() {
  if (!open_) return;
  open_ = false;
  if (auto router = router_.lock()) router->remove(window_);
  xcb_connection_t* c = connection_->get();
  // The detach is queued behind any put that still reads the memory; no need to wait for it.
  if (shmFence_) {
    xcb_discard_reply(c, shmFence_->sequence);
    shmFence_.reset();
  }
  shm_.reset();
  xcb_destroy_window(c, window_);
  xcb_free_pixmap(c, pixmap_);
  xcb_free_gc(c, gc_);
  if (colormap_ != XCB_NONE) xcb_free_colormap(c, colormap_);
  xcb_flush(c);
  handler_ = nullptr;
}

void X11Overlay::handleEvent(const xcb_generic_event_t& event) {
  if (!handler_) return;
  OverlayMouseEvent mouse;
  const ModifierMasks masks;
  switch (event.response_type & 0x7f) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      const auto& button = reinterpret_cast<const xcb_button_press_event_t&>(event);
      // Wheel steps come as presses and releases of buttons 4 to 7; they are not clicks.
      if (button.detail < 1 || button.detail > 3) return;
      const bool press = (event.response_type & 0x7f) == XCB_BUTTON_PRESS;
      mouse.kind = press ? OverlayMouseEvent::Kind::Press : OverlayMouseEvent::Kind::Release;
      mouse.x = button.root_x;
      mouse.y = button.root_y;
      mouse.button = button.detail;
      mouse.modifiers = KeyModifiersOf(button.state, masks);
      // The state is the one before the event: a release still shows its own button as held.
      const uint16_t own = static_cast<uint16_t>(XCB_BUTTON_MASK_1 << (button.detail - 1));
      mouse.buttonHeld = press || (button.state & kButtonsMask & ~own) != 0;
      break;
    }
    case XCB_MOTION_NOTIFY: {
      const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
      mouse.kind = OverlayMouseEvent::Kind::Move;
      mouse.x = motion.root_x;
      mouse.y = motion.root_y;
      mouse.modifiers = KeyModifiersOf(motion.state, masks);
      mouse.buttonHeld = (motion.state & kButtonsMask) != 0;
      break;
    }
    default:
      return;
  }
  handler_->overlayMouse(mouse);
}

}  // namespace desktop
