#pragma once

#include <QImage>

#include <xcb/xcb.h>

#include <vector>

namespace bench {

// The benchmarks' own client of the X server: it plays the user with XTest, lays a picture on the root,
// owns the plain window of the baseline, and finds the program's overlays.
class BenchDisplay {
 public:
  BenchDisplay();
  ~BenchDisplay();
  BenchDisplay(const BenchDisplay&) = delete;
  BenchDisplay& operator=(const BenchDisplay&) = delete;

  xcb_connection_t* get() const { return c_; }
  xcb_window_t root() const { return screen_->root; }
  int width() const { return screen_->width_in_pixels; }
  int height() const { return screen_->height_in_pixels; }

  void sync();
  // Shows the picture on the root window (its background), so that captures have something to read.
  void setRootPicture(const QImage& picture);
  // A pointer movement as a mouse makes it; sent, not waited for.
  void fakeMotion(int x, int y);
  std::vector<xcb_window_t> windowsOfClass(const char* instance);
  // The window's place as the server has it.
  bool windowAt(xcb_window_t window, int x, int y);

 private:
  xcb_connection_t* c_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
};

// A picture with the detail of a real desktop (gradients, edges, text) for captures and JPEG export.
QImage DesktopPattern(int width, int height);

}  // namespace bench
