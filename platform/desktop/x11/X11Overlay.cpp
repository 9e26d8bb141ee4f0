#include "platform/desktop/x11/X11Overlay.h"

#include "platform/desktop/x11/KeyModifiers.h"
#include "platform/desktop/x11/X11OverlayRouter.h"
#include "platform/desktop/x11/X11OverlayStore.h"

#include <xcb/shape.h>

#include <algorithm>
#include <cstring>

namespace desktop {

namespace {

// From this many changed columns on, a row's runs are found again rather than its pixels checked for
// turning clear or drawn (see put()).
constexpr int kWideChange = 128;

// From this many pixels on, a picture is put up whole without a comparison first (putLarge).
constexpr int64_t kLargePicture = 256 * 256;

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

X11Overlay::X11Overlay(std::shared_ptr<X11Connection> connection, std::shared_ptr<const X11Screen> screen,
                       std::shared_ptr<X11OverlayRouter> router, const ScreenRect& rect, bool composited)
    : connection_(std::move(connection)), screen_(std::move(screen)), router_(router), geometry_(rect) {
  shapeAvailable_ = connection_->hasExtension(&xcb_shape_id);
  // The window, its picture and its shape are device pixels; only its place and size come in the
  // program's logical ones.
  const ScreenRect onRoot = screen_->toRoot(rect);
  width_ = WindowExtent(onRoot.width);
  height_ = WindowExtent(onRoot.height);
  shown_ = QImage(width_, height_, QImage::Format_ARGB32_Premultiplied);
  shown_.fill(0);
  spans_.assign(static_cast<size_t>(height_), {});
  // Nothing is drawn yet, so nothing of the window shows and no click is taken.
  makeWindow(composited ? FindArgbVisual(connection_->screen()) : XCB_NONE);
  connection_->flush();
}

// The window, its picture store and its colormap, for the ARGB visual given or, without one, the root's;
// the window is not mapped yet.
void X11Overlay::makeWindow(xcb_visualid_t argb) {
  xcb_connection_t* c = connection_->get();
  xcb_screen_t* screen = connection_->screen();
  composited_ = argb != XCB_NONE;
  const xcb_visualid_t visual = composited_ ? argb : screen->root_visual;
  depth_ = composited_ ? 32 : screen->root_depth;
  store_ = std::make_unique<X11OverlayStore>(connection_, depth_, width_, height_);
  if (composited_) {
    colormap_ = X11Colormap(connection_, xcb_generate_id(c));
    xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap_, screen->root, visual);
  }
  // A window of another depth than its parent needs its own border pixel and colormap, or X refuses it.
  // Override-redirect keeps the window manager out: no frame, no focus, no placement of its own.
  const uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY |
                        XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK |
                        (composited_ ? uint32_t{XCB_CW_COLORMAP} : 0u);
  const uint32_t values[] = {
      store_->pixmap(),
      0,
      XCB_GRAVITY_NORTH_WEST,
      1,
      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
      colormap_};
  window_ = X11Window(connection_, xcb_generate_id(c));
  const ScreenRect onRoot = screen_->toRoot(geometry_);
  xcb_create_window(c, depth_, window_, screen->root, static_cast<int16_t>(WindowPosition(onRoot.left)),
                    static_cast<int16_t>(WindowPosition(onRoot.top)), static_cast<uint16_t>(width_),
                    static_cast<uint16_t>(height_), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual, mask, values);
  // Named, so that tools and tests can tell the program's overlays from other windows.
  static const char kClass[] = "orbilux-overlay\0Orbilux";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      sizeof(kClass), kClass);
  askNotToDecorate();
  if (shapeAvailable_) sendShapes();
  if (auto router = router_.lock()) router->add(window_, this);
}

// Compositors put shadows (and fades) on the windows they draw, and a shadow around an overlay's whole
// rectangle shows what the clear pixels hide. There is no standard request to leave a window bare; what
// the common ones take:
// - _COMPTON_SHADOW = 0: no shadow, for picom (and compton, with --respect-prop-shadow);
// - the drag-and-drop window type, which is what an overlay that follows the pointer is like: picom's
//   shipped configuration draws no shadow for it, and the type can be matched in every picom rule.
// xcompmgr honours neither: with client-side shadows (-c, -C) it leaves ARGB windows alone, which is why a
// composited overlay has an ARGB visual from the moment a compositor takes over (see setComposited); its
// server-side shadows (-s) go under every window and cannot be asked away.
void X11Overlay::askNotToDecorate() {
  xcb_connection_t* c = connection_->get();
  const xcb_atom_t dnd = connection_->atom("_NET_WM_WINDOW_TYPE_DND");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, connection_->atom("_NET_WM_WINDOW_TYPE"),
                      XCB_ATOM_ATOM, 32, 1, &dnd);
  const uint32_t noShadow = 0;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, connection_->atom("_COMPTON_SHADOW"),
                      XCB_ATOM_CARDINAL, 32, 1, &noShadow);
}

// A window's visual is fixed when it is made, so the overlay gets a new window: made, filled with the
// picture shown and cut to its shapes before it is mapped above the old one, which only then goes, so
// that the screen never shows neither. Its place, picture and click-through carry over; events of the old
// window that are still on their way reach nobody.
void X11Overlay::setComposited(bool composited) {
  if (!open_) return;
  const xcb_visualid_t argb = composited ? FindArgbVisual(connection_->screen()) : XCB_NONE;
  if ((argb != XCB_NONE) == composited_) return;
  commit();  // a picture presented meanwhile is the one carried over
  forgetPrior();
  if (auto router = router_.lock()) router->remove(window_);
  X11Window old = std::move(window_);
  X11Colormap oldColormap = std::move(colormap_);
  std::unique_ptr<X11OverlayStore> oldStore = std::move(store_);
  makeWindow(argb);
  store_->beginWrite();
  for (int y = 0; y < height_; ++y)
    convertRow(reinterpret_cast<const uint32_t*>(shown_.constScanLine(y)), width_, store_->row(y));
  store_->send({0, 0, width_, height_});
  if (mapped_) {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_->get(), window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_map_window(connection_->get(), window_);
  }
  // Mapping paints the window from the store's pixmap.
  store_->endReads();
  old.reset();
  oldColormap.reset();
  oldStore.reset();
  connection_->flush();
}

X11Overlay::~X11Overlay() { close(); }

void X11Overlay::resize(int width, int height) {
  xcb_connection_t* c = connection_->get();
  auto store = std::make_unique<X11OverlayStore>(connection_, depth_, width, height);
  store->copyFrom(*store_);
  // The background must be the new picture before the window grows, or the server paints the new part
  // from the old, smaller one.
  const xcb_pixmap_t pixmap = store->pixmap();
  xcb_change_window_attributes(c, window_, XCB_CW_BACK_PIXMAP, &pixmap);
  store_ = std::move(store);
  QImage shown(width, height, QImage::Format_ARGB32_Premultiplied);
  shown.fill(0);
  const int keepWidth = std::min(width, width_), keepHeight = std::min(height, height_);
  for (int y = 0; y < keepHeight; ++y)
    std::memcpy(shown.scanLine(y), shown_.constScanLine(y), static_cast<size_t>(keepWidth) * 4);
  shown_ = shown;
  shownKey_ = 0;
  forgetPrior();
  width_ = width;
  height_ = height;
  spans_.assign(static_cast<size_t>(height), {});
  drawnPixels_ = 0;
  if (shapeAvailable_) {
    for (int y = 0; y < height; ++y)
      updateSpans(reinterpret_cast<const uint32_t*>(shown_.constScanLine(y)), y);
    sendShape();
  }
}

void X11Overlay::setGeometry(const ScreenRect& rect) {
  if (rect == geometry_) return;
  geometry_ = rect;
  if (!open_) return;
  const ScreenRect onRoot = screen_->toRoot(rect);
  const int width = WindowExtent(onRoot.width);
  const int height = WindowExtent(onRoot.height);
  const bool resized = width != width_ || height != height_;
  if (resized) {
    commit();  // a picture of the old size goes up as it was given
    resize(width, height);
  }
  // One request moves (and resizes, when the size changed), and keeps the overlay above windows raised
  // since it was shown: restacking a window that is already on top costs the server one comparison. It
  // goes out at once: the server moves the window while the program draws.
  const uint32_t x = WindowPosition(onRoot.left), y = WindowPosition(onRoot.top);
  if (resized) {
    const uint32_t values[] = {x, y, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                               XCB_STACK_MODE_ABOVE};
    xcb_configure_window(connection_->get(), window_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE,
                         values);
  } else {
    const uint32_t values[] = {x, y, XCB_STACK_MODE_ABOVE};
    xcb_configure_window(connection_->get(), window_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_STACK_MODE, values);
  }
  connection_->flush();
}

// Shown once: the program shows its overlay again at every placing, and each placing keeps it on top.
void X11Overlay::show() {
  if (!open_ || mapped_) return;
  mapped_ = true;
  xcb_connection_t* c = connection_->get();
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(c, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  xcb_map_window(c, window_);
  connection_->flush();
}

void X11Overlay::present(const QImage& picture) {
  if (!open_) return;
  // A compositor only repaints once it has seen a change, and the program gives it time before it
  // captures the screen: with one, each picture goes out at once.
  if (composited_ || !connection_->serviceSoon()) {
    put(picture);
    return;
  }
  pending_ = picture;
  hasPending_ = true;
}

void X11Overlay::commit() {
  if (!hasPending_) return;
  hasPending_ = false;
  const QImage picture = std::move(pending_);
  pending_ = QImage();
  put(picture);
}

void X11Overlay::put(const QImage& picture) {
  // The picture put up last, presented again (the ring at every pointer movement): QImage gives pixels a
  // new key at every change, so the same key is the same pixels and nothing needs comparing.
  if (!picture.isNull() && picture.cacheKey() == shownKey_) return;
  const QImage fitted = Fitted(picture, width_, height_);
  const int64_t drawnBefore = drawnPixels_;
  bool shapeChanged = false;
  // A large picture (the magnifier's) is put in its store whole, or found there (putLarge).
  const bool large = int64_t{width_} * height_ > kLargePicture;
  const pixels::ShapeRect changed =
      large ? putLarge(picture.cacheKey(), fitted, shapeChanged) : pixels::ChangedRect(shown_, fitted);
  shownKey_ = picture.cacheKey();
  if (changed.empty()) return;
  if (!large) store_->beginWrite();
  // One pass per row while it is in the cache: convert it for the server, find its shape.
  for (int y = changed.y; !large && y < changed.y + changed.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(fitted.constScanLine(y));
    const uint32_t* before = reinterpret_cast<const uint32_t*>(shown_.constScanLine(y)) + changed.x;
    const uint32_t* given = row + changed.x;
    // A ring drawn over itself changes its edges' alpha, not which pixels are drawn. For a narrow change,
    // looking for a pixel that turns clear or drawn is cheaper than finding the row's runs again; across
    // a wide one the runs are found faster (whole blocks at once).
    const bool outlineMayChange = shapeAvailable_ && (changed.width >= kWideChange ||
                                                      pixels::DrawnChanged(before, given, changed.width));
    if (outlineMayChange && !composited_ && changed.width == width_) {
      // A whole row is converted and its runs found in one pass.
      pixels::OpaqueDrawnRow(row, store_->row(y), width_, scratchSpans_);
      shapeChanged |= adoptSpans(y);
      continue;
    }
    convertRow(given, changed.width, store_->row(y) + changed.x);
    if (outlineMayChange) shapeChanged |= updateSpans(row, y);
  }
  // The picture is kept as it was given, sharing its pixels rather than copying them: pictures are
  // copy-on-write, so a caller that draws again draws on pixels of its own.
  shown_ = fitted;
  store_->send(changed);
  // Without a compositor the shape goes first, so that the copy is cut to what stays drawn (the rim alone
  // after the magnifier's picture: a few rows instead of the whole window), and the window has no
  // background while it changes. The server paints what a shape change uncovers from a background,
  // clipping each uncovered rectangle against each rectangle of the window it paints (for the magnifier a
  // disc's rows against a rim's or a disc's rows, milliseconds each time): the copy puts the pixels up
  // instead. Every pixel a growing shape uncovers turned from clear to drawn, so the copy of what changed
  // holds it; until then it shows what it showed before. A shape that loses most of its pixels is taken
  // away whole first: what lies beneath is then painted against the screen alone, and the copy puts up
  // the whole window, which the new shape cuts to what stays drawn. With a compositor the shape is the
  // input shape only: it shrinks first and grows last.
  const bool shapeFirst = shapeChanged && (!composited_ || drawnPixels_ < drawnBefore);
  pixels::ShapeRect copied = changed;
  if (shapeFirst && !composited_) {
    if (drawnPixels_ < drawnBefore / 2) {
      xcb_shape_rectangles(connection_->get(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                           XCB_CLIP_ORDERING_YX_BANDED, window_, 0, 0, 0, nullptr);
      copied = {0, 0, width_, height_};
    }
    setBackground(XCB_NONE);
    sendShape();
    setBackground(store_->pixmap());
  } else if (shapeFirst) {
    sendShape();
  }
  store_->copyTo(window_, copied);
  store_->endReads();
  if (shapeChanged && !shapeFirst) sendShape();
  connection_->flush();
}

// A large picture (the magnifier's) differs from the last one almost everywhere: its image against its
// rim alone, a new image, the rim in another colour. Comparing it first would read both pictures whole
// only to convert nearly all of it, so every row is converted and its runs found while it is in the
// cache. It goes into a second store, so that the picture shown so far stays whole in the first with its
// key and shape, as the prior picture: the magnifier shows its rim alone again at every capture, and that
// picture then needs no work of the program's at all, only the stores' places swapped. Answers the
// rectangle to send.
pixels::ShapeRect X11Overlay::putLarge(qint64 key, const QImage& fitted, bool& shapeChanged) {
  const bool again = key != 0 && key == priorKey_ && priorStore_;
  if (!priorStore_) priorStore_ = std::make_unique<X11OverlayStore>(connection_, depth_, width_, height_);
  std::swap(store_, priorStore_);
  std::swap(priorKey_, shownKey_);
  std::swap(priorDrawn_, drawnPixels_);
  std::swap(spans_, priorSpans_);
  // The window's background is the store that holds the picture it shows.
  setBackground(store_->pixmap());
  if (again) {
    // Nothing is written, but the store's reads are counted from here: what the server copies from it
    // now must be done before the store is written next.
    store_->beginWrite();
    int top = height_, bottom = -1, left = width_, right = 0;
    for (int y = 0; y < height_; ++y) {
      const pixels::RowSpans& spans = spans_[static_cast<size_t>(y)];
      const pixels::RowSpans& before = priorSpans_[static_cast<size_t>(y)];
      if (spans.empty() && before.empty()) continue;
      top = std::min(top, y);
      bottom = y;
      for (const pixels::RowSpans* row : {&spans, &before})
        if (!row->empty())
          left = std::min(left, row->front().begin), right = std::max(right, row->back().end);
      shapeChanged |= spans != before;
    }
    if (bottom < 0) return {};
    return {left, top, right - left, bottom - top + 1};
  }
  spans_.resize(static_cast<size_t>(height_));
  store_->beginWrite();
  drawnPixels_ = 0;
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(fitted.constScanLine(y));
    pixels::RowSpans& spans = spans_[static_cast<size_t>(y)];
    if (composited_ || !shapeAvailable_) {
      convertRow(row, width_, store_->row(y));
      if (shapeAvailable_)
        pixels::DrawnSpans(row, width_, spans);
      else
        spans.clear();
    } else {
      pixels::OpaqueDrawnRow(row, store_->row(y), width_, spans);
    }
    shapeChanged |= spans != priorSpans_[static_cast<size_t>(y)];
    for (const pixels::PixelSpan& span : spans) drawnPixels_ += span.end - span.begin;
  }
  return {0, 0, width_, height_};
}

void X11Overlay::forgetPrior() {
  priorStore_.reset();
  priorKey_ = 0;
  priorDrawn_ = 0;
  priorSpans_.assign(static_cast<size_t>(height_), {});
}

void X11Overlay::setBackground(xcb_pixmap_t pixmap) {
  xcb_change_window_attributes(connection_->get(), window_, XCB_CW_BACK_PIXMAP, &pixmap);
}

// An ARGB visual takes premultiplied pixels as they are; without one the drawn pixels show opaque, and
// the clear ones, which the bounding shape hides, need not be written at all.
void X11Overlay::convertRow(const uint32_t* source, int width, uint32_t* target) const {
  if (composited_)
    pixels::CopyRow(source, target, width);
  else if (shapeAvailable_)
    pixels::OpaqueDrawnRow(source, target, width);
  else
    pixels::OpaqueRow(source, target, width);
}

bool X11Overlay::updateSpans(const uint32_t* row, int y) {
  pixels::DrawnSpans(row, width_, scratchSpans_);
  return adoptSpans(y);
}

bool X11Overlay::adoptSpans(int y) {
  pixels::RowSpans& row = spans_[static_cast<size_t>(y)];
  if (scratchSpans_ == row) return false;
  for (const pixels::PixelSpan& span : row) drawnPixels_ -= span.end - span.begin;
  for (const pixels::PixelSpan& span : scratchSpans_) drawnPixels_ += span.end - span.begin;
  std::swap(scratchSpans_, row);
  return true;
}

// The drawn pixels: the bounding shape without a compositor, the input shape with one (see the class).
// A composited overlay that ignores clicks keeps its empty input shape.
void X11Overlay::sendShape() {
  if (composited_ && ignoreClicks_) return;
  xcb_connection_t* c = connection_->get();
  const xcb_shape_kind_t kind = composited_ ? XCB_SHAPE_SK_INPUT : XCB_SHAPE_SK_BOUNDING;
  const std::vector<pixels::ShapeRect> rects = pixels::BandedRects(spans_);
  std::vector<xcb_rectangle_t> xrects;
  xrects.reserve(rects.size());
  for (const pixels::ShapeRect& r : rects)
    xrects.push_back({static_cast<int16_t>(r.x), static_cast<int16_t>(r.y), static_cast<uint16_t>(r.width),
                      static_cast<uint16_t>(r.height)});
  // A noisy picture can have more rectangles than one request may carry: the first part sets the shape,
  // the others add to it. Each part of a banded list is banded itself.
  const size_t maxRects =
      (static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4 - 64) / sizeof(xcb_rectangle_t);
  size_t done = 0;
  do {
    const size_t part = std::min(maxRects, xrects.size() - done);
    xcb_shape_rectangles(c, done == 0 ? XCB_SHAPE_SO_SET : XCB_SHAPE_SO_UNION, kind,
                         XCB_CLIP_ORDERING_YX_BANDED, window_, 0, 0, static_cast<uint32_t>(part),
                         xrects.data() + done);
    done += part;
  } while (done < xrects.size());
}

// Both shapes of a window just made: the drawn pixels as the bounding shape (without a compositor) or as
// the input shape (with one), and no input at all when clicks go through.
void X11Overlay::sendShapes() {
  sendShape();
  if (ignoreClicks_)
    xcb_shape_rectangles(connection_->get(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         window_, 0, 0, 0, nullptr);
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
  else if (composited_)
    sendShape();
  else
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window_, 0, 0, XCB_NONE);
  connection_->flush();
}

void X11Overlay::close() {
  if (!open_) return;
  open_ = false;
  hasPending_ = false;
  pending_ = QImage();
  if (auto router = router_.lock()) router->remove(window_);
  window_.reset();
  store_.reset();
  priorStore_.reset();
  colormap_.reset();
  connection_->flush();
  handler_ = nullptr;
}

void X11Overlay::handleEvent(const xcb_generic_event_t& event, const ModifierMasks& masks) {
  if (!handler_) return;
  OverlayMouseEvent mouse;
  switch (event.response_type & 0x7f) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      const auto& button = reinterpret_cast<const xcb_button_press_event_t&>(event);
      // Wheel steps come as presses and releases of buttons 4 to 7; they are not clicks.
      if (button.detail < 1 || button.detail > 3) return;
      const bool press = (event.response_type & 0x7f) == XCB_BUTTON_PRESS;
      mouse.kind = press ? OverlayMouseEvent::Kind::Press : OverlayMouseEvent::Kind::Release;
      mouse.x = screen_->xFromRoot(button.root_x);
      mouse.y = screen_->yFromRoot(button.root_y);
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
      mouse.x = screen_->xFromRoot(motion.root_x);
      mouse.y = screen_->yFromRoot(motion.root_y);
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
