#pragma once

#include "platform/desktop/Desktop.h"

#include <QImage>

#include <map>
#include <set>
#include <vector>

namespace desktop {

class VirtualOverlay;

// An in-memory desktop for tests: a screen picture given by the test, overlays composed onto it in
// stacking order, input and hotkey presses injected by the test, the status item and dock icon recorded.
// Like the real one it measures in logical pixels at its scale (size and positions) and keeps its pictures
// in device pixels (the screen picture, what overlays present, captures).
class VirtualDesktop : public Desktop {
 public:
  explicit VirtualDesktop(ScreenSize size = {1440, 900}, double scale = 1);
  ~VirtualDesktop() override;

  // --- what the test sets up ---
  // The picture beneath every overlay, in device pixels: the logical size times the scale.
  void setScreenPicture(const QImage& picture);
  void refuseHotkey(const HotkeyCombo& combo);  // registration of this combination will fail
  void refuseStatusItem(bool refuse);
  void refusePointerMonitor(bool refuse);
  void refuseOverlays(bool refuse);  // createOverlay gives no surface

  // --- what the test injects ---
  // Pointer input at screen positions: reaches the pointer monitor and, by the overlay input rule, the
  // topmost overlay with a drawn pixel there (or the one holding the implicit grab).
  void movePointer(double x, double y);
  void pressButton(double x, double y, int button = 1);
  void releaseButton(double x, double y, int button = 1);
  void pressHotkey(const HotkeyCombo& combo);
  // What the real desktop reports when a keyboard mapping change takes a combination away.
  void loseHotkey(int id);
  // The user opens the status item's menu and chooses the entry at this position (0 first); disabled
  // entries and positions off the menu cannot be chosen. By title: the first entry with that exact title;
  // answers whether there was one to choose.
  void chooseStatusItem(int index);
  bool chooseStatusItem(const QString& title);

  // --- what the test reads ---
  QImage composedScreen() const;  // the screen picture with every shown overlay over it, in device pixels
  std::vector<const VirtualOverlay*> openOverlays() const;
  int overlaysCreated() const { return overlaysCreated_; }
  int presentCount() const { return presents_; }
  // The last button press that no overlay took, as the window beneath would see it.
  struct Click {
    double x, y;
    int button;
  };
  const std::vector<Click>& clicksBeneath() const { return clicksBeneath_; }
  bool statusItemExists() const { return statusItem_; }
  const QString& statusItemTitle() const { return statusTitle_; }
  bool statusItemHighlights() const { return statusHighlight_; }
  const std::vector<StatusMenuEntry>& statusMenu() const { return statusMenu_; }
  const QImage& dockIcon() const { return dockIcon_; }
  const std::map<int, HotkeyCombo>& registeredHotkeys() const { return hotkeys_; }
  bool pointerMonitorRunning() const { return pointerListener_ != nullptr; }

  // --- Desktop ---
  ScreenSize mainScreenSize() override { return size_; }
  DeviceScale scale() override { return scale_; }
  std::unique_ptr<OverlaySurface> createOverlay(const ScreenRect& rect) override;
  bool startPointerMonitor(PointerListener* listener) override;
  bool registerHotkey(int id, const HotkeyCombo& combo) override;
  void setHotkeyListener(HotkeyListener* listener) override { hotkeyListener_ = listener; }
  bool createStatusItem() override;
  void setStatusTitle(const QString& title) override { statusTitle_ = title; }
  void setStatusHighlight(bool highlight) override { statusHighlight_ = highlight; }
  void setStatusMenu(const std::vector<StatusMenuEntry>& entries) override { statusMenu_ = entries; }
  void setStatusItemListener(StatusItemListener* listener) override { statusListener_ = listener; }
  QImage capture(const ScreenRect& rect) override;
  void sync() override {}  // every picture is on the virtual screen as soon as it is presented
  QImage defaultDockIcon() override;
  void setDockIcon(const QImage& icon) override { dockIcon_ = icon; }

 private:
  friend class VirtualOverlay;
  void forget(VirtualOverlay* overlay);
  void raise(VirtualOverlay* overlay);
  VirtualOverlay* overlayAt(double x, double y) const;
  void sendToOverlay(VirtualOverlay* overlay, OverlayMouseEvent event);

  ScreenSize size_;
  DeviceScale scale_;
  QImage screen_;
  std::vector<VirtualOverlay*> stack_;  // bottom first
  VirtualOverlay* grab_ = nullptr;
  int buttonsHeld_ = 0;
  double pointerX_ = 0, pointerY_ = 0;
  int overlaysCreated_ = 0;
  int presents_ = 0;
  std::vector<Click> clicksBeneath_;
  PointerListener* pointerListener_ = nullptr;
  bool refusePointer_ = false;
  bool refuseOverlays_ = false;
  HotkeyListener* hotkeyListener_ = nullptr;
  std::map<int, HotkeyCombo> hotkeys_;
  std::vector<HotkeyCombo> refusedHotkeys_;
  bool statusItem_ = false;
  bool refuseStatus_ = false;
  QString statusTitle_;
  bool statusHighlight_ = false;
  std::vector<StatusMenuEntry> statusMenu_;
  StatusItemListener* statusListener_ = nullptr;
  QImage dockIcon_;
};

// One overlay of the virtual desktop; tests read its place and the pixels it last presented.
class VirtualOverlay : public OverlaySurface {
 public:
  VirtualOverlay(VirtualDesktop* desktop, const ScreenRect& rect);
  ~VirtualOverlay() override;

  void setGeometry(const ScreenRect& rect) override { rect_ = rect; }
  ScreenRect geometry() const override { return rect_; }
  void show() override;
  void present(const QImage& picture) override;
  void setIgnoreClicks(bool ignore) override { ignoreClicks_ = ignore; }
  void setInputHandler(OverlayInputHandler* handler) override { handler_ = handler; }
  void close() override;
  bool isOpen() const override { return open_; }

  bool shown() const { return shown_; }
  bool ignoresClicks() const { return ignoreClicks_; }
  const QImage& picture() const { return picture_; }
  int presentCount() const { return presents_; }
  // True when the overlay takes input at this screen position: shown, drawn there (on the device pixel
  // the position falls in), clicks not ignored.
  bool takesInputAt(double x, double y) const;

 private:
  friend class VirtualDesktop;
  VirtualDesktop* desktop_;
  ScreenRect rect_;
  QImage picture_;
  OverlayInputHandler* handler_ = nullptr;
  bool open_ = true;
  bool shown_ = false;
  bool ignoreClicks_ = false;
  int presents_ = 0;
};

}  // namespace desktop
