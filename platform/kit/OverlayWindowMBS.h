#pragma once

#include "platform/desktop/Desktop.h"
#include "platform/framework/Ref.h"
#include "platform/kit/CGContextMBS.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace framework {
class Window;
}

namespace kit {

// A borderless window above every other window, transparent wherever nothing is drawn, drawn into
// through its Quartz-style context. Positions are screen pixels, origin at the top left of the main
// screen, y downwards: logical pixels, at the main screen's scale; the context draws at the screen's
// device resolution.
//
// One object has at most one native window: Create on a live window moves and resizes that window. After
// Close, the next Create makes a new one.
//
// Mouse events, raised on the event loop:
// - a press on a drawn pixel of the window: MouseDown (x, y, button, modifiers, click count);
// - moves with the button still held after such a press: MouseDragged (x, y, button, dx, dy, modifiers),
//   dx and dy being the movement since the previous drag event of this press (or since the press), in
//   whole pixels: that of the pixel the pointer is in, which at a scale above 1 is not every move;
// - the release: MouseUp (x, y, button, modifiers, click count);
// - every other move over the window: MouseMoved (x, y, modifiers, dx, dy), the movement since the
//   previous move event this window received.
// x and y are screen positions; button is 1 left, 2 middle, 3 right; modifiers are desktop::KeyModifier
// bits; the click count is 2 for the second press of a double click, and so on. The press belongs to the
// window until the release whatever the handlers answer, so their answers are not used.
class OverlayWindowMBS : public desktop::OverlayInputHandler,
                         public std::enable_shared_from_this<OverlayWindowMBS> {
 public:
  // Create's answers.
  static constexpr int32_t kNoError = 0;
  static constexpr int32_t kBadSize = -50;     // width or height below 1
  static constexpr int32_t kNoSurface = -108;  // the desktop gave no window

  OverlayWindowMBS();
  ~OverlayWindowMBS() override;
  OverlayWindowMBS(const OverlayWindowMBS&) = delete;
  OverlayWindowMBS& operator=(const OverlayWindowMBS&) = delete;

  // Places the window; 0 on success. On a live window it moves and resizes it and clears its picture;
  // the context's graphics state goes back to a new context's. When the desktop gives no window, the
  // object keeps the place and size and draws into a context that shows nowhere. A size below 1 changes
  // nothing.
  int32_t Create(int32_t left, int32_t top, int32_t width, int32_t height);
  // Delivers the window's mouse events to the Event_ methods, now and for later windows of this object.
  void InstallEventHandler();
  // Windows of this desktop keep no tie to the overlays above them; the parent is only remembered.
  void AttachToWindow(const framework::Ref<framework::Window>& parent, bool liveResize);
  void Show();
  // The same context for the object's whole life, sized to the window; never nil.
  framework::Ref<CGContextMBS> Context();

  int32_t Left() const { return rect_.left; }
  int32_t Top() const { return rect_.top; }
  int32_t Width() const { return rect_.width; }
  int32_t Height() const { return rect_.height; }
  void Left(int32_t value);
  void Top(int32_t value);
  // A size below 1 is ignored: no window can be smaller than a pixel.
  void Width(int32_t value);
  void Height(int32_t value);

  void Close();
  // True lets every click pass to the windows beneath.
  void IgnoreClicks(bool ignore);
  bool IgnoreClicks() const { return ignoreClicks_; }

  // True while a native window exists.
  bool HasWindow() const { return surface_ != nullptr; }
  const framework::Ref<framework::Window>& AttachedWindow() const { return parent_; }

  // Events, for subclasses.
  virtual bool Event_MouseDown(float x, float y, int32_t button, int32_t modifiers, int32_t clickCount);
  virtual bool Event_MouseUp(float x, float y, int32_t button, int32_t modifiers, int32_t clickCount);
  virtual bool Event_MouseMoved(float x, float y, int32_t modifiers, float dx, float dy);
  virtual bool Event_MouseDragged(float x, float y, int32_t button, float dx, float dy, int32_t modifiers);

  // desktop::OverlayInputHandler
  void overlayMouse(const desktop::OverlayMouseEvent& event) override;

 private:
  void applyGeometry();
  int32_t clickCountFor(const desktop::OverlayMouseEvent& event);

  desktop::ScreenRect rect_;
  std::unique_ptr<desktop::OverlaySurface> surface_;
  // While one of the window's own events runs, a closed window is let go only once the event is over.
  int dispatching_ = 0;
  framework::Ref<CGContextMBS> context_;
  framework::Ref<framework::Window> parent_;
  bool handlerInstalled_ = false;
  bool ignoreClicks_ = false;

  bool pressed_ = false;
  int pressButton_ = 0;
  double lastDragX_ = 0, lastDragY_ = 0;
  bool haveLastMove_ = false;
  double lastMoveX_ = 0, lastMoveY_ = 0;
  int clickCount_ = 0;
  double lastPressX_ = 0, lastPressY_ = 0;
  std::chrono::steady_clock::time_point lastPressTime_;
};

}  // namespace kit
