#pragma once

#include "platform/desktop/Desktop.h"
#include "platform/desktop/x11/KeyModifiers.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Resource.h"
#include "platform/desktop/x11/X11Screen.h"
#include "platform/pixels/OverlayPixels.h"

#include <QImage>

#include <xcb/xcb.h>

#include <memory>
#include <vector>

namespace desktop {

class X11OverlayRouter;
class X11OverlayStore;

// An overlay as an override-redirect window above every other window.
//
// Its picture lives in a pixmap on the server that is also the window's background: the server repaints
// any part of the window that gets exposed (by a move, a resize, a window going away) straight from it,
// with no Expose round trip through us and no flash of stale pixels, so the window handles no Expose at
// all. A picture is compared with the last one first and only the rectangle that changed is sent; the
// shape is only worked out again for its rows. A large picture (the magnifier's, which changes almost
// everywhere each time) is sent whole without a comparison, into one of two stores in turn: the picture
// shown before the last one stays whole in the other, and shown again (the magnifier's rim alone) it
// costs no conversion, only the stores' places swapped.
//
// Without a compositor, the pictures presented while the program handles one event go up together when
// it is done (commit(), from the desktop's service at the end of the event, before a capture and before
// a sync), as toolkits coalesce their painting: the ring is drawn twice over and flushed after each pass
// on every pointer movement, and only the last picture matters. The server shows each request's result
// at once and in order, so a capture on the same connection sees every picture presented before it.
//
// Without a compositing manager the window has the root's visual, the drawn pixels show opaque, and the
// bounding shape is cut to the drawn pixels (any alpha above 0) so that the clear ones show what lies
// beneath. With one, the window has a 32-bit ARGB visual, the compositor blends its pixels with what lies
// beneath, and the bounding shape stays the whole window: a compositor (xcompmgr) that sees the bounding
// shape change misses, often for good, the pixels sent with the change, before it or after it, and the
// screen keeps showing what the shape uncovered. Either way clicks go where the pixels are: the input
// shape is the drawn pixels, so a click on a clear pixel reaches the window beneath. When a compositor
// starts or ends while the overlay is up, the overlay changes over (setComposited).
class X11Overlay : public OverlaySurface {
 public:
  X11Overlay(std::shared_ptr<X11Connection> connection, std::shared_ptr<const X11Screen> screen,
             std::shared_ptr<X11OverlayRouter> router, const ScreenRect& rect, bool composited);
  ~X11Overlay() override;
  X11Overlay(const X11Overlay&) = delete;
  X11Overlay& operator=(const X11Overlay&) = delete;

  void setGeometry(const ScreenRect& rect) override;
  ScreenRect geometry() const override { return geometry_; }
  void show() override;
  void present(const QImage& picture) override;
  void setIgnoreClicks(bool ignore) override;
  void setInputHandler(OverlayInputHandler* handler) override { handler_ = handler; }
  void close() override;
  bool isOpen() const override { return open_; }

  // Puts the last presented picture on the screen, if one waits.
  void commit();
  xcb_window_t window() const { return window_; }
  bool composited() const { return composited_; }
  // Becomes what the overlay would be if it were made now, with or without a compositing manager (the
  // compositor started or ended while it was up).
  void setComposited(bool composited);
  // A pointer event of this overlay's window, from the desktop's event loop.
  void handleEvent(const xcb_generic_event_t& event, const ModifierMasks& masks);

 private:
  void makeWindow(xcb_visualid_t argb);
  void askNotToDecorate();
  void put(const QImage& picture);
  pixels::ShapeRect putLarge(qint64 key, const QImage& fitted, bool& shapeChanged);
  void forgetPrior();
  void resize(int width, int height);
  void convertRow(const uint32_t* source, int width, uint32_t* target) const;
  bool updateSpans(const uint32_t* row, int y);  // answers whether row y's part of the shape changed
  bool adoptSpans(int y);  // the same, for the row's runs found already in scratchSpans_
  void sendShape();        // the drawn pixels as the bounding or the input shape
  void sendShapes();       // both shapes of a new window
  void setBackground(xcb_pixmap_t pixmap);

  std::shared_ptr<X11Connection> connection_;
  std::shared_ptr<const X11Screen> screen_;
  std::weak_ptr<X11OverlayRouter> router_;
  ScreenRect geometry_;
  int width_ = 1;  // the window's size as X has it: at least one pixel
  int height_ = 1;
  bool composited_ = false;
  uint8_t depth_ = 24;
  bool shapeAvailable_ = false;
  X11Window window_;
  X11Colormap colormap_;
  std::unique_ptr<X11OverlayStore> store_;
  QImage pending_;  // presented, not yet put up
  bool hasPending_ = false;
  QImage shown_;         // the last picture put up, as the caller gave it (premultiplied, shared)
  qint64 shownKey_ = 0;  // the cache key of the picture shown_ was taken from; 0 none
  std::vector<pixels::RowSpans> spans_;  // the drawn pixels of each row of shown_: the shape
  int64_t drawnPixels_ = 0;              // how many there are
  // A large picture shown before shown_ (putLarge): its store, key, shape and drawn pixels. Keys are
  // never given twice, so the key tells the picture.
  std::unique_ptr<X11OverlayStore> priorStore_;
  qint64 priorKey_ = 0;
  std::vector<pixels::RowSpans> priorSpans_;
  int64_t priorDrawn_ = 0;
  pixels::RowSpans scratchSpans_;
  OverlayInputHandler* handler_ = nullptr;
  bool open_ = true;
  bool mapped_ = false;
  bool ignoreClicks_ = false;
};

}  // namespace desktop
