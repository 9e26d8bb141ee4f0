#pragma once

#include <QImage>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace x11_testing {

// Keeps Qt's event loop (and with it the desktop under test) running until the condition holds or the
// time is up; answers whether it held.
bool PollUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Another client of the test's X server: it plays the user (XTest), owns plain windows beneath the
// overlays, grabs what other programs would grab, and reads the screen back.
class X11TestClient {
 public:
  X11TestClient();  // connects to $DISPLAY
  ~X11TestClient();
  X11TestClient(const X11TestClient&) = delete;
  X11TestClient& operator=(const X11TestClient&) = delete;

  xcb_connection_t* get() const { return c_; }
  xcb_window_t root() const { return screen_->root; }
  void sync();  // a round trip: everything sent before has been handled by the server

  // Sets the root's background to one colour (0xRRGGBB) and repaints it.
  void paintRoot(uint32_t rgb);
  // The same as a root picture named in _XROOTPMAP_ID, where compositing managers look for the
  // background to paint beneath windows.
  void setRootPicture(uint32_t rgb);
  // A mapped plain window of one colour that listens to button presses; the call returns once it shows.
  xcb_window_t createWindow(int x, int y, int width, int height, uint32_t rgb);
  // The button presses delivered to this client's windows so far, in order.
  struct Press {
    xcb_window_t window;
    int x, y;  // root position
    int button;
  };
  const std::vector<Press>& presses();

  // XTest: what a user does.
  void moveTo(int x, int y);
  void button(int button, bool down);
  void key(uint32_t keysym, bool down);
  void tap(uint32_t keysym);

  xcb_keycode_t keycodeOf(uint32_t keysym);
  uint16_t modifierMaskOf(uint32_t keysym);  // the modifier bit the keysym's key sets; 0 for none

  // Root window pixels as opaque ARGB32.
  QImage screenshot(int x, int y, int width, int height);
  // The top-level windows with the given WM_CLASS instance name.
  std::vector<xcb_window_t> windowsOfClass(const char* instance);

 private:
  void readEvents();

  xcb_connection_t* c_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  std::vector<Press> presses_;
};

}  // namespace x11_testing
