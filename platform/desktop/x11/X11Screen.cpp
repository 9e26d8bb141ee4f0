#include "platform/desktop/x11/X11Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/randr.h>

#include <cmath>
#include <vector>

namespace desktop {

X11Screen::X11Screen(std::shared_ptr<X11Connection> connection)
    : connection_(std::move(connection)),
      rootWidth_(connection_->screen()->width_in_pixels),
      rootHeight_(connection_->screen()->height_in_pixels),
      main_{{0, 0, rootWidth_, rootHeight_}, {}} {}

// RandR tells where the monitors are and which is the primary one, the main screen. Without it (Xvfb
// without RandR, an old server) the root is, and only the root's own resizes are followed.
void X11Screen::follow() {
  xcb_connection_t* c = connection_->get();
  const uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, connection_->root(), XCB_CW_EVENT_MASK, &rootEvents);
  if (connection_->hasExtension(&xcb_randr_id)) {
    if (const auto version =
            connection_->reply(xcb_randr_query_version_reply, xcb_randr_query_version(c, 1, 5)))
      randrVersion_ = static_cast<int>(version->major_version * 100 + version->minor_version);
    xcb_randr_select_input(c, connection_->root(),
                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    randrFirstEvent_ = xcb_get_extension_data(c, &xcb_randr_id)->first_event;
  }
  readMainScreen();
}

bool X11Screen::handleEvent(const xcb_generic_event_t& event) {
  const uint8_t type = event.response_type & 0x7f;
  if (type == XCB_CONFIGURE_NOTIFY) {
    const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
    if (configure.window != connection_->root()) return false;
    rootWidth_ = configure.width;
    rootHeight_ = configure.height;
  } else if (randrFirstEvent_ == 0 || (type != randrFirstEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY &&
                                       type != randrFirstEvent_ + XCB_RANDR_NOTIFY)) {
    return false;
  }
  readMainScreen();
  return true;
}

// RandR 1.5's monitor list also holds monitors that were only declared (xrandr --setmonitor); before 1.5
// the primary output's CRTC is the main screen.
void X11Screen::readMainScreen() {
  xcb_connection_t* c = connection_->get();
  const xcb_window_t root = connection_->root();
  std::vector<Monitor> monitors;
  if (randrVersion_ >= 105) {
    if (const auto list =
            connection_->reply(xcb_randr_get_monitors_reply, xcb_randr_get_monitors(c, root, 1)))
      for (auto it = xcb_randr_get_monitors_monitors_iterator(list.get()); it.rem;
           xcb_randr_monitor_info_next(&it))
        monitors.push_back(
            {{it.data->x, it.data->y, it.data->width, it.data->height}, it.data->primary != 0});
  } else if (randrVersion_ >= 103) {
    const auto primary =
        connection_->reply(xcb_randr_get_output_primary_reply, xcb_randr_get_output_primary(c, root));
    if (primary && primary->output != XCB_NONE) {
      const auto output = connection_->reply(xcb_randr_get_output_info_reply,
                                             xcb_randr_get_output_info(c, primary->output, XCB_CURRENT_TIME));
      if (output && output->crtc != XCB_NONE)
        if (const auto crtc = connection_->reply(xcb_randr_get_crtc_info_reply,
                                                 xcb_randr_get_crtc_info(c, output->crtc, XCB_CURRENT_TIME)))
          monitors.push_back({{crtc->x, crtc->y, crtc->width, crtc->height}, true});
    }
  }
  main_ = PickMainScreen(monitors, rootWidth_, rootHeight_);
  main_.scale = QtScale();
}

// The program measures in the logical pixels of Qt's windows, whatever made Qt choose its scale (Xft.dpi,
// QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS), so the scale is Qt's own for its primary screen: the RandR
// primary output, the main screen. Under Xft.dpi every screen has the same one.
DeviceScale X11Screen::QtScale() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double factor = screen ? screen->devicePixelRatio() : 1.0;
  return {factor > 0 && std::isfinite(factor) ? factor : 1.0};
}

}  // namespace desktop
