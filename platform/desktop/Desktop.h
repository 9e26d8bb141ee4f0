#pragma once

#include "platform/desktop/DeviceScale.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The one seam between the platform layer and the machine. Everything the framework and the kit need
// from the display server goes through here, so that an in-memory desktop can stand in for all of it.
// All positions and sizes are logical pixels of the main screen's space (origin at its top left, y growing
// downwards) at the main screen's scale, the one Qt uses for the program's windows; pictures are device
// pixels, so that overlays show and captures read the screen at its full resolution (see DeviceScale).
// Asynchronous reports arrive on the event loop thread.
namespace desktop {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Mouse input that reaches an overlay. A press on a drawn pixel starts an implicit grab: the moves and
// the release that follow go to the same overlay wherever the pointer is, with buttonHeld set.
struct OverlayMouseEvent {
  enum class Kind { Press, Release, Move };
  Kind kind = Kind::Move;
  double x = 0;  // screen position
  double y = 0;
  int button = 0;     // 1 left, 2 middle, 3 right; 0 for a move
  int modifiers = 0;  // KeyModifier bits held
  bool buttonHeld = false;
};

class OverlayInputHandler {
 public:
  virtual ~OverlayInputHandler() = default;
  virtual void overlayMouse(const OverlayMouseEvent& event) = 0;
};

// A borderless window above every other window, showing a picture with an alpha channel. Input passes
// through clear pixels (alpha 0) to whatever lies beneath; drawn pixels take it, unless clicks are ignored.
class OverlaySurface {
 public:
  virtual ~OverlaySurface() = default;
  virtual void setGeometry(const ScreenRect& rect) = 0;
  virtual ScreenRect geometry() const = 0;
  virtual void show() = 0;
  // Puts exactly these pixels on the screen (premultiplied ARGB32, the surface's size in device pixels).
  virtual void present(const QImage& picture) = 0;
  virtual void setIgnoreClicks(bool ignore) = 0;
  virtual void setInputHandler(OverlayInputHandler* handler) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
};

// System-wide pointer reports; nothing is grabbed to get them.
class PointerListener {
 public:
  virtual ~PointerListener() = default;
  virtual void pointerMoved(double x, double y, bool buttonHeld) = 0;
  virtual void buttonReleased(double x, double y, int button) = 0;
};

enum KeyModifier : int {
  kShift = 1,
  kControl = 2,
  kAlt = 4,
  kSuper = 8,
};

// A key combination by its X keysym (the symbol, not a keycode) and the modifiers that must be held.
struct HotkeyCombo {
  uint32_t keysym = 0;
  int modifiers = 0;
  bool operator==(const HotkeyCombo&) const = default;
};

class HotkeyListener {
 public:
  virtual ~HotkeyListener() = default;
  virtual void hotkeyPressed(int id) = 0;
  // A registered combination can no longer be had: a keyboard mapping change moved its key, and the new
  // one is taken or missing. Told once; pressed reports for the id stop until it is registered again.
  virtual void hotkeyLost(int /*id*/) {}
};

// One line of the status item's menu.
struct StatusMenuEntry {
  QString title;
  bool enabled = true;
  bool operator==(const StatusMenuEntry&) const = default;
};

class StatusItemListener {
 public:
  virtual ~StatusItemListener() = default;
  // The user chose the entry at this position (0 first) of the menu last given.
  virtual void statusItemChosen(int index) = 0;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Main screen: its size in logical pixels, and how many device pixels a logical pixel spans.
  virtual ScreenSize mainScreenSize() = 0;
  virtual DeviceScale scale() = 0;

  // Overlays
  virtual std::unique_ptr<OverlaySurface> createOverlay(const ScreenRect& rect) = 0;

  // System-wide pointer monitoring; answers whether monitoring started.
  virtual bool startPointerMonitor(PointerListener* listener) = 0;

  // Global hotkeys; answers False when the combination cannot be had (another client holds it).
  virtual bool registerHotkey(int id, const HotkeyCombo& combo) = 0;
  virtual void setHotkeyListener(HotkeyListener* listener) = 0;

  // The status item and its menu. createStatusItem answers False when the session has nowhere to show
  // one; asking again once it exists answers True and changes nothing. The title is what the item shows;
  // with highlighting on, the item looks pressed while its menu is open. A click on the item opens the menu.
  virtual bool createStatusItem() = 0;
  virtual void setStatusTitle(const QString& title) = 0;
  virtual void setStatusHighlight(bool highlight) = 0;
  virtual void setStatusMenu(const std::vector<StatusMenuEntry>& entries) = 0;
  virtual void setStatusItemListener(StatusItemListener* listener) = 0;

  // A picture of a screen rectangle at device resolution (premultiplied ARGB32, the rectangle's size in
  // device pixels); the part outside the screen is transparent black.
  virtual QImage capture(const ScreenRect& rect) = 0;

  // Puts every picture presented so far on the screen and waits until the display has handled it: the
  // step before a blocking wait, so that other programs repaint what the overlays uncovered during it.
  virtual void sync() = 0;

  // The application's icon, the one every window shows.
  virtual QImage defaultDockIcon() = 0;
  virtual void setDockIcon(const QImage& icon) = 0;
};

}  // namespace desktop
