#include "platform/desktop/x11/X11Desktop.h"

#include "platform/desktop/x11/X11Capture.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11EventPump.h"
#include "platform/desktop/x11/X11Hotkeys.h"
#include "platform/desktop/x11/X11Overlay.h"
#include "platform/desktop/x11/X11OverlayRouter.h"
#include "platform/desktop/x11/X11PointerMonitor.h"
#include "platform/desktop/x11/X11Screen.h"
#include "platform/desktop/x11/X11StatusItem.h"
#include "platform/desktop/x11/X11WarpWatch.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xfixes.h>

#include <cstdio>
#include <cstdlib>

namespace desktop {

std::shared_ptr<X11Connection> X11Desktop::Connect() { return std::make_shared<X11Connection>(); }

X11Desktop::X11Desktop() : X11Desktop(Connect()) {}

X11Desktop::X11Desktop(std::shared_ptr<X11Connection> connection)
    : connection_(std::move(connection)),
      screen_(std::make_shared<X11Screen>(connection_)),
      overlays_(std::make_shared<X11OverlayRouter>()),
      pointer_(std::make_unique<X11PointerMonitor>(connection_, screen_)),
      hotkeys_(std::make_unique<X11Hotkeys>(connection_)),
      capture_(std::make_unique<X11Capture>(connection_, screen_)),
      status_(std::make_unique<X11StatusItem>()),
      pump_(std::make_unique<X11EventPump>(connection_, *screen_, *overlays_, *pointer_, *hotkeys_)) {
  // A wait that finds the server gone ends the program then and there, as the drain does.
  connection_->setLostHandler(&X11Desktop::EndForLostConnection);
  screen_->follow();
  watchCompositor();
  xcb_flush(connection_->get());
  // Within a drain nothing need be asked: it comes back itself until a pass finds nothing.
  connection_->setServiceHook([this] {
    if (drainDepth_ == 0) drainSoon();
  });
  notifier_ = std::make_unique<QSocketNotifier>(connection_->fd(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { drainEvents(); });
}

X11Desktop::~X11Desktop() {
  // The notifier watches the connection's socket: it goes first, while the socket is still open.
  notifier_.reset();
  warps_.reset();
  // Overlays may outlive the desktop and still talk to the connection; they must not call back here.
  connection_->setServiceHook(nullptr);
}

// Passes of "put up the overlays' pictures, flush, handle the events" until one finds nothing to handle:
// that pass's flush came before its look at xcb's queue, so no event can be left stranded there (the
// first pass reads the socket; what arrives on it later wakes the socket notifier). It is also the end
// of the program's handling of an event: what it presented goes up. A flood of input gets a few passes,
// then the rest of the program its turn.
void X11Desktop::drainEvents() {
  constexpr int kPasses = 4;
  xcb_connection_t* c = connection_->get();
  // A nested drain (see drainDepth_) takes what arrives while its loop runs; the outer one then goes on
  // with whatever is left in the queue.
  ++drainDepth_;
  bool handled = true;
  for (int pass = 0; handled && pass < kPasses; ++pass) {
    overlays_->commitAll();
    xcb_flush(c);
    handled = pump_->drain(pass == 0);
  }
  --drainDepth_;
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

// A compositing manager owns _NET_WM_CM_S<screen> while it runs; it can end (crash, be switched off by
// the session) or start (be restarted) at any time, and an overlay made for the one case shows wrong in
// the other: a dark rectangle where its clear pixels should be, or a rectangular shadow. XFixes tells
// whenever the owner changes, and each open overlay then changes over. Without XFixes overlays keep what
// they were made as.
void X11Desktop::watchCompositor() {
  xcb_connection_t* c = connection_->get();
  if (!connection_->hasExtension(&xcb_xfixes_id)) return;
  // XFixes serves a client only once it has said which version it speaks.
  if (!connection_->reply(xcb_xfixes_query_version_reply, xcb_xfixes_query_version(c, 5, 0))) return;
  const xcb_atom_t selection = connection_->compositorSelection();
  if (selection == XCB_ATOM_NONE) return;
  xcb_xfixes_select_selection_input(c, connection_->root(), selection,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  pump_->setSelectionHandler(
      xcb_get_extension_data(c, &xcb_xfixes_id)->first_event,
      [this, selection](const xcb_xfixes_selection_notify_event_t& notice) {
        if (notice.selection != selection) return;
        // A window destroyed or a client gone leaves the selection without an owner.
        overlays_->setComposited(notice.subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                                 notice.owner != XCB_NONE);
      });
}

ScreenSize X11Desktop::mainScreenSize() { return screen_->mainSize(); }

DeviceScale X11Desktop::scale() { return screen_->scale(); }

// Whether to blend is decided when the overlay is made, and again whenever the compositor changes (see
// watchCompositor).
std::unique_ptr<OverlaySurface> X11Desktop::createOverlay(const ScreenRect& rect) {
  return std::make_unique<X11Overlay>(connection_, screen_, overlays_, rect,
                                      connection_->compositorRunning());
}

// Warps are watched from the first listener on: without RECORD the pointer monitor still finds a warped
// pointer at the next click.
bool X11Desktop::startPointerMonitor(PointerListener* listener) {
  if (!pointer_->start(listener)) return false;
  if (!warps_) warps_ = X11WarpWatch::Start(connection_, [this] { pointer_->noteWarp(); });
  return true;
}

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
