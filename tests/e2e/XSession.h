#pragma once

#include <xcb/xcb.h>

#include <QImage>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// A client connection to the test's X server that acts as the user: XTest input, root screenshots and
// a look at the top-level windows.
class XSession {
 public:
  XSession();  // connects to $DISPLAY
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  xcb_connection_t* Connection() const { return connection_; }
  xcb_window_t Root() const { return screen_->root; }
  int Width() const { return screen_->width_in_pixels; }
  int Height() const { return screen_->height_in_pixels; }

  // XTest input: a real motion (it produces raw events, unlike a warp), buttons and keys.
  void MoveTo(int x, int y);
  void Press(int button = 1);
  void Release(int button = 1);
  void Click(int button = 1);
  // Presses the keys in order, then releases them in reverse; keysyms like XK_Control_L.
  void KeyChord(const std::vector<uint32_t>& keysyms);
  void TapKey(uint32_t keysym);
  void Sync();

  QImage Screenshot();                        // the whole root, RGB32
  QImage Screenshot(int x, int y, int w, int h);
  uint32_t PixelAt(int x, int y);             // 0xRRGGBB

  struct Window {
    xcb_window_t id;
    std::string name;
    int x, y, width, height;
    bool mapped;
  };
  std::vector<Window> TopLevelWindows();
  // Paints the root window with a picture (the "desktop" the overlays lie over).
  void SetRootPicture(const QImage& picture);
  // A plain mapped window of our own, to see clicks reach what lies beneath.
  xcb_window_t CreatePlainWindow(int x, int y, int w, int h, uint32_t colour);
  // Button presses that reached a window of ours since the last call.
  std::vector<std::pair<int, int>> TakeButtonPresses(xcb_window_t window);

  uint8_t KeycodeFor(uint32_t keysym);
  // Whether another client holds this key combination: the chord is typed into a window of ours with the
  // keyboard focus, and a grab elsewhere keeps the key from arriving there.
  bool GrabbedElsewhere(const std::vector<uint32_t>& keysyms);

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  std::vector<xcb_generic_event_t*> pending_;
  xcb_window_t probe_ = 0;
};

// Polls the condition until it holds or the time runs out; answers whether it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(15));

}  // namespace e2e
