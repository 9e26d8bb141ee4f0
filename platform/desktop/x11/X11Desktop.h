#pragma once

#include "platform/desktop/Desktop.h"

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace desktop {

class X11Capture;
class X11Connection;
class X11EventPump;
class X11Hotkeys;
class X11OverlayRouter;
class X11PointerMonitor;
class X11Screen;
class X11StatusItem;
class X11WarpWatch;

// The real desktop: its own xcb connection, watched by Qt's event loop, for the screen, overlays,
// pointer monitoring, hotkeys and captures. Qt's own connection keeps ordinary windows and the tray.
class X11Desktop : public QObject, public Desktop {
 public:
  // Connects to the display named by $DISPLAY; throws std::runtime_error when it cannot.
  X11Desktop();
  // On a connection opened beforehand with Connect(): the program opens it before Qt starts, because
  // Qt's platform plug-in aborts the process on a display it cannot open.
  explicit X11Desktop(std::shared_ptr<X11Connection> connection);
  static std::shared_ptr<X11Connection> Connect();
  ~X11Desktop() override;

  ScreenSize mainScreenSize() override;
  DeviceScale scale() override;
  std::unique_ptr<OverlaySurface> createOverlay(const ScreenRect& rect) override;
  bool startPointerMonitor(PointerListener* listener) override;
  bool registerHotkey(int id, const HotkeyCombo& combo) override;
  void setHotkeyListener(HotkeyListener* listener) override;
  bool createStatusItem() override;
  void setStatusTitle(const QString& title) override;
  void setStatusHighlight(bool highlight) override;
  void setStatusMenu(const std::vector<StatusMenuEntry>& entries) override;
  void setStatusItemListener(StatusItemListener* listener) override;
  QImage capture(const ScreenRect& rect) override;
  QImage defaultDockIcon() override;
  void setDockIcon(const QImage& icon) override;

  // Also what measurements and tests that read the screen from another connection wait for.
  void sync() override;

 private:
  void drainEvents();
  [[noreturn]] static void EndForLostConnection();
  void drainSoon();
  void watchCompositor();

  std::shared_ptr<X11Connection> connection_;
  std::shared_ptr<X11Screen> screen_;
  std::shared_ptr<X11OverlayRouter> overlays_;
  std::unique_ptr<X11PointerMonitor> pointer_;
  std::unique_ptr<X11Hotkeys> hotkeys_;
  std::unique_ptr<X11Capture> capture_;
  std::unique_ptr<X11StatusItem> status_;
  std::unique_ptr<X11EventPump> pump_;
  std::unique_ptr<X11WarpWatch> warps_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool drainPending_ = false;
  // How many drains are under way. A handler of an event may run a nested event loop (a modal dialog
  // opened from a hotkey), whose drains run inside the one that called the handler.
  int drainDepth_ = 0;
};

}  // namespace desktop
