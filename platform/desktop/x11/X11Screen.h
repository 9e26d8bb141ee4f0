#pragma once

#include "platform/desktop/Desktop.h"
#include "platform/desktop/x11/MainScreen.h"
#include "platform/desktop/x11/X11Connection.h"

#include <xcb/xcb.h>

#include <memory>

namespace desktop {

// Where the program's screen lies on the root window: the root's size and the main screen with its
// scale. The desktop owns it and is its only writer (through follow() and handleEvent()); overlays, which
// may outlive the desktop, the capture and the pointer monitor share it to place and read things in the
// program's coordinates. The translation itself is MainScreen's.
class X11Screen {
 public:
  // Until follow() the root is as the connection setup described it and the main screen is all of it.
  explicit X11Screen(std::shared_ptr<X11Connection> connection);

  // Reads the layout now and asks the server to tell of its changes: the root's ConfigureNotify (RandR
  // resizes the root) and RandR's screen, CRTC and output notices.
  void follow();
  // Takes those notices and reads the layout again; answers whether the event was one of them.
  bool handleEvent(const xcb_generic_event_t& event);

  // The root window's current size, in device pixels.
  int rootWidth() const { return rootWidth_; }
  int rootHeight() const { return rootHeight_; }

  // Between the program's logical main-screen coordinates and the root's device ones.
  ScreenRect toRoot(const ScreenRect& rect) const { return main_.toRoot(rect); }
  double xFromRoot(int x) const { return main_.xFromRoot(x); }
  double yFromRoot(int y) const { return main_.yFromRoot(y); }
  // The main screen's size in logical pixels, and its scale.
  ScreenSize mainSize() const { return main_.size(); }
  DeviceScale scale() const { return main_.scale; }

 private:
  void readMainScreen();
  static DeviceScale QtScale();

  std::shared_ptr<X11Connection> connection_;
  int rootWidth_ = 0;
  int rootHeight_ = 0;
  MainScreen main_;
  int randrVersion_ = 0;        // major * 100 + minor; 0 without RandR
  uint8_t randrFirstEvent_ = 0;  // 0 without RandR
};

}  // namespace desktop
