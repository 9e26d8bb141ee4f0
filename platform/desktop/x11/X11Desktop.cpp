#include "platform/desktop/x11/X11Desktop.h"

#include "platform/desktop/x11/X11Capture.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11EventPump.h"
#include "platform/desktop/x11/X11Hotkeys.h"
#include "platform/desktop/x11/X11Overlay.h"
#include "platform/desktop/x11/X11OverlayRouter.h"
#include "platform/desktop/x11/X11PointerMonitor.h"
#include "platform/desktop/x11/X11StatusItem.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/randr.h>

#include <cstdio>
#include <cstdlib>

namespace desktop {

std::shared_ptr<X11Connection> X11Desktop::Connect() { return std::make_shared<X11Connection>(); }

X11Desktop::X11Desktop() : X11Desktop(Connect()) {}

X11Desktop::X11Desktop(std::shared_ptr<X11Connection> connection)
    : connection_(std::move(connection)),
      overlays_(std::make_shared<X11OverlayRouter>()),
      pointer_(std::make_unique<X11PointerMonitor>(connection_)),
      hotkeys_(std::make_unique<X11Hotkeys>(connection_)),
      capture_(std::make_unique<X11Capture>(connection_)),
      status_(std::make_unique<X11StatusItem>()),
      pump_(std::make_unique<X11EventPump>(connection_, *overlays_, *pointer_, *hotkeys_)) {
  // The root's ConfigureNotify tells when RandR resizes the screen: captures are clipped to its size.
  const uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection_->get(), connection_->root(), XCB_CW_EVENT_MASK, &rootEvents);
  xcb_flush(connection_->get());
  connection_->setServiceHook([this] {
    if (!draining_) drainSoon();
  });
  notifier_ = new QSocketNotifier(connection_->fd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { drainEvents(); });
}

X11Desktop::~X11Desktop() {
  // Overlays may outlive the desktop and still talk to the connection; they must not call back here.
  connection_->setServiceHook(nullptr);
}

// Passes of "put up the overlays' pictures, flush, handle the events" until one finds nothing to handle:
// that pass's flush came before its look at the socket and the queue, so no event can be left stranded
// in xcb's queue. It is also the end of the program's handling of an event: what it presented goes up.
// A flood of input gets a few passes, then the rest of the program its turn.
void X11Desktop::drainEvents() {
  constexpr int kPasses = 4;
  xcb_connection_t* c = connection_->get();
  draining_ = true;
  bool handled = true;
  for (int pass = 0; handled && pass < kPasses; ++pass) {
    overlays_->commitAll();
    xcb_flush(c);
    handled = pump_->drain();
  }
  draining_ = false;
  if (connection_->broken()) EndForLostConnection();
  if (handled) drainSoon();
}

// As an X program does when its display goes (Xlib's and Qt's default): one line and an exit, at once.
// Nothing of the program can reach the screen any more, and the socket would stay readable for ever.
// The exit skips destructors, which would talk to the dead connection and to Qt's; the program's files
// are only ever replaced whole, so none is left half written.
void X11Desktop::EndForLostConnection() {
  std::fprintf(stderr, "orbilux: lost the connection to the X display %s\n", DisplayName().c_str());
  std::fflush(nullptr);
  std::_Exit(1);
}

void X11Desktop::sync() {
  overlays_->commitAll();
  connection_->reply(xcb_get_input_focus_reply, xcb_get_input_focus(connection_->get()));
}

// Events that xcb read while waiting for a reply sit in its queue, where the socket notifier cannot see
// them, and requests may wait to be flushed; a zero-time timer comes back for both once the current
// work is done.
void X11Desktop::drainSoon() {
  if (drainPending_) return;
  drainPending_ = true;
  QTimer::singleShot(0, this, [this] {
    drainPending_ = false;
    drainEvents();
  });
}

// The primary monitor's size from RandR, in physical pixels; the whole root window when RandR names no
// primary output (Xvfb, or a single screen without RandR 1.3).
ScreenSize X11Desktop::mainScreenSize() {
  xcb_connection_t* c = connection_->get();
  const xcb_window_t root = connection_->root();
  const auto primary =
      connection_->reply(xcb_randr_get_output_primary_reply, xcb_randr_get_output_primary(c, root));
  if (primary && primary->output != XCB_NONE) {
    const auto output = connection_->reply(xcb_randr_get_output_info_reply,
                                           xcb_randr_get_output_info(c, primary->output, XCB_CURRENT_TIME));
    if (output && output->crtc != XCB_NONE) {
      const auto crtc = connection_->reply(xcb_randr_get_crtc_info_reply,
                                           xcb_randr_get_crtc_info(c, output->crtc, XCB_CURRENT_TIME));
      if (crtc && crtc->width > 0 && crtc->height > 0) return {crtc->width, crtc->height};
    }
  }
  return {connection_->rootWidth(), connection_->rootHeight()};
}

// Whether to blend is decided when the overlay is made: a compositor that starts later still shows it
// right (the shape cuts it); one that stops leaves the overlay's whole rectangle dark until the overlay
// is made again.
std::unique_ptr<OverlaySurface> X11Desktop::createOverlay(const ScreenRect& rect) {
  return std::make_unique<X11Overlay>(connection_, overlays_, rect, connection_->compositorRunning());
}

bool X11Desktop::startPointerMonitor(PointerListener* listener) { return pointer_->start(listener); }

bool X11Desktop::registerHotkey(int id, const HotkeyCombo& combo) {
  return hotkeys_->registerHotkey(id, combo);
}

void X11Desktop::setHotkeyListener(HotkeyListener* listener) { hotkeys_->setListener(listener); }

bool X11Desktop::createStatusItem() { return status_->create(); }

void X11Desktop::setStatusTitle(const QString& title) { status_->setTitle(title); }

void X11Desktop::setStatusHighlight(bool highlight) { status_->setHighlight(highlight); }

void X11Desktop::setStatusMenu(const std::vector<StatusMenuEntry>& entries) { status_->setMenu(entries); }

void X11Desktop::setStatusItemListener(StatusItemListener* listener) { status_->setListener(listener); }

// The overlays' waiting pictures go up first: the capture must see the screen as the program left it.
QImage X11Desktop::capture(const ScreenRect& rect) {
  overlays_->commitAll();
  return capture_->capture(rect);
}

QImage X11Desktop::defaultDockIcon() {
  QImage icon(":/orbilux/icon.png");
  if (icon.isNull()) {
    // A plain ring on dark ground, the program's mark, when no icon resource is built in.
    icon = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(30, 30, 30));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    painter.setPen(QPen(Qt::white, 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(14, 14, 36, 36));
  }
  return icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void X11Desktop::setDockIcon(const QImage& icon) {
  QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

}  // namespace desktop
