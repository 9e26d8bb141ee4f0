#include "platform/desktop/x11/X11Desktop.h"

#include "platform/desktop/x11/X11Connection.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSocketNotifier>

#include <xcb/randr.h>

namespace desktop {

X11Desktop::X11Desktop() : connection_(std::make_unique<X11Connection>()) {
  notifier_ = new QSocketNotifier(connection_->fd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { drainEvents(); });
}

X11Desktop::~X11Desktop() = default;

void X11Desktop::drainEvents() {
  xcb_connection_t* c = connection_->get();
  while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
    (void)event;
  }
}

// The primary monitor's size from RandR, in physical pixels; the whole root window when RandR names no
// primary output (Xvfb, or a single screen without RandR 1.3).
ScreenSize X11Desktop::mainScreenSize() {
  xcb_connection_t* c = connection_->get();
  const xcb_window_t root = connection_->root();
  XcbReply<xcb_randr_get_output_primary_reply_t> primary{
      xcb_randr_get_output_primary_reply(c, xcb_randr_get_output_primary(c, root), nullptr)};
  if (primary && primary->output != XCB_NONE) {
    XcbReply<xcb_randr_get_output_info_reply_t> output{xcb_randr_get_output_info_reply(
        c, xcb_randr_get_output_info(c, primary->output, XCB_CURRENT_TIME), nullptr)};
    if (output && output->crtc != XCB_NONE) {
      XcbReply<xcb_randr_get_crtc_info_reply_t> crtc{
          xcb_randr_get_crtc_info_reply(c, xcb_randr_get_crtc_info(c, output->crtc, XCB_CURRENT_TIME), nullptr)};
      if (crtc && crtc->width > 0 && crtc->height > 0) return {crtc->width, crtc->height};
    }
  }
  return {connection_->screen()->width_in_pixels, connection_->screen()->height_in_pixels};
}

std::unique_ptr<OverlaySurface> X11Desktop::createOverlay(const ScreenRect&) { return nullptr; }

bool X11Desktop::startPointerMonitor(PointerListener*) { return false; }

bool X11Desktop::registerHotkey(int, const HotkeyCombo&) { return false; }

void X11Desktop::setHotkeyListener(HotkeyListener* listener) { hotkeyListener_ = listener; }

bool X11Desktop::createStatusItem(const QString&) { return false; }

void X11Desktop::setStatusMenu(const std::vector<StatusMenuEntry>&) {}

void X11Desktop::setStatusItemListener(StatusItemListener* listener) { statusListener_ = listener; }

QImage X11Desktop::capture(const ScreenRect& rect) {
  QImage out(rect.width, rect.height, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  return out;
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

void X11Desktop::setDockIcon(const QImage& icon) { QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon))); }

}  // namespace desktop
