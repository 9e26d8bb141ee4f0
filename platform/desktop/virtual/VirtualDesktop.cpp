/*
 * An in-memory desktop: a screen picture, a stack of overlays, a simulated pointer with implicit
 * grabs, hotkeys and a status item, with refuse calls that make the matching requests fail.
 * Overlays sit in stack_ bottom to top as raw pointers; each overlay keeps a pointer back to the
 * desktop, and forget removes it from the stack when it closes or is destroyed. composedScreen
 * paints the shown overlays over the screen picture, and capture reads from that composition.
 */
#include "platform/desktop/virtual/VirtualDesktop.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace desktop {

// The screen is kept in device pixels: 1920 x 1080 at scale 1.5 gives a 2880 x 1620 white picture.
VirtualDesktop::VirtualDesktop(ScreenSize size, double scale) : size_(size), scale_{scale} {
  screen_ =
      QImage(scale_.toDevice(size.width), scale_.toDevice(size.height), QImage::Format_ARGB32_Premultiplied);
  screen_.fill(Qt::white);
}

VirtualDesktop::~VirtualDesktop() {
  // Overlays may outlive the desktop; clearing their back pointers keeps their close and
  // destructor from reaching it.
  for (VirtualOverlay* overlay : stack_) overlay->desktop_ = nullptr;
}

// The picture is taken at its own size, not scaled to the screen.
void VirtualDesktop::setScreenPicture(const QImage& picture) {
  screen_ = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void VirtualDesktop::refuseHotkey(const HotkeyCombo& combo) { refusedHotkeys_.push_back(combo); }
void VirtualDesktop::refuseStatusItem(bool refuse) { refuseStatus_ = refuse; }
void VirtualDesktop::refusePointerMonitor(bool refuse) { refusePointer_ = refuse; }
void VirtualDesktop::refuseOverlays(bool refuse) { refuseOverlays_ = refuse; }

// A new overlay goes on top of the stack but takes no input and is not composed until it is shown.
std::unique_ptr<OverlaySurface> VirtualDesktop::createOverlay(const ScreenRect& rect) {
  if (refuseOverlays_) return nullptr;
  ++overlaysCreated_;
  auto overlay = std::make_unique<VirtualOverlay>(this, rect);
  stack_.push_back(overlay.get());
  return overlay;
}

// Ending a grab held by this overlay keeps later moves and releases from reaching it.
void VirtualDesktop::forget(VirtualOverlay* overlay) {
  std::erase(stack_, overlay);
  if (grab_ == overlay) grab_ = nullptr;
}

void VirtualDesktop::raise(VirtualOverlay* overlay) {
  std::erase(stack_, overlay);
  stack_.push_back(overlay);
}

// Top-most first: the last overlay in stack_ that takes input at the point wins.
VirtualOverlay* VirtualDesktop::overlayAt(double x, double y) const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
    if ((*it)->takesInputAt(x, y)) return *it;
  return nullptr;
}

void VirtualDesktop::sendToOverlay(VirtualOverlay* overlay, OverlayMouseEvent event) {
  if (overlay && overlay->handler_) overlay->handler_->overlayMouse(event);
}

// A grab takes the move wherever the pointer is; the monitor hears every move, over an overlay or
// not.
void VirtualDesktop::movePointer(double x, double y) {
  pointerX_ = x;
  pointerY_ = y;
  const bool held = buttonsHeld_ != 0;
  VirtualOverlay* target = grab_ ? grab_ : overlayAt(x, y);
  sendToOverlay(target, {OverlayMouseEvent::Kind::Move, x, y, 0, 0, held});
  if (pointerListener_) pointerListener_->pointerMoved(x, y, held);
}

// One bit per button (button 1 sets bit 2). A press over no overlay is recorded as a click beneath
// and grabs nothing; a second button during a grab goes to the grabbing overlay.
void VirtualDesktop::pressButton(double x, double y, int button) {
  if (x != pointerX_ || y != pointerY_) movePointer(x, y);
  buttonsHeld_ |= 1 << button;
  VirtualOverlay* target = grab_ ? grab_ : overlayAt(x, y);
  if (!target) {
    clicksBeneath_.push_back({x, y, button});
    return;
  }
  grab_ = target;
  sendToOverlay(target, {OverlayMouseEvent::Kind::Press, x, y, button, 0, true});
}

// Only the grab holder hears the release, and the grab lasts until the last button is up: after
// pressing 1 and 3 and releasing 1, the grab stays and the event has buttonHeld set.
void VirtualDesktop::releaseButton(double x, double y, int button) {
  if (x != pointerX_ || y != pointerY_) movePointer(x, y);
  buttonsHeld_ &= ~(1 << button);
  VirtualOverlay* target = grab_;
  if (buttonsHeld_ == 0) grab_ = nullptr;
  sendToOverlay(target, {OverlayMouseEvent::Kind::Release, x, y, button, 0, buttonsHeld_ != 0});
  if (pointerListener_) pointerListener_->buttonReleased(x, y, button);
}

// registerHotkey keeps each combination to one id, so at most one id is reported.
void VirtualDesktop::pressHotkey(const HotkeyCombo& combo) {
  for (const auto& [id, registered] : hotkeys_)
    if (registered == combo && hotkeyListener_) hotkeyListener_->hotkeyPressed(id);
}

void VirtualDesktop::chooseStatusItem(int index) {
  if (!statusItem_ || !statusListener_) return;
  // Unknown positions, disabled entries and a missing item or listener are ignored without a
  // report.
  if (index < 0 || index >= static_cast<int>(statusMenu_.size()) || !statusMenu_[index].enabled) return;
  statusListener_->statusItemChosen(index);
}

// Answers True for the first entry with that title even when it is disabled and nothing is
// reported.
bool VirtualDesktop::chooseStatusItem(const QString& title) {
  for (size_t i = 0; i < statusMenu_.size(); ++i) {
    if (statusMenu_[i].title != title) continue;
    chooseStatusItem(static_cast<int>(i));
    return true;
  }
  return false;
}

bool VirtualDesktop::startPointerMonitor(PointerListener* listener) {
  if (refusePointer_) return false;
  pointerListener_ = listener;
  return true;
}

void VirtualDesktop::loseHotkey(int id) {
  // Unknown ids are not reported; once erased, pressHotkey no longer finds the id.
  if (!hotkeys_.erase(id)) return;
  if (hotkeyListener_) hotkeyListener_->hotkeyLost(id);
}

// Registering an id again replaces its old combination; a combination held by another id is
// refused.
bool VirtualDesktop::registerHotkey(int id, const HotkeyCombo& combo) {
  if (std::find(refusedHotkeys_.begin(), refusedHotkeys_.end(), combo) != refusedHotkeys_.end()) return false;
  for (const auto& [otherId, registered] : hotkeys_)
    if (registered == combo && otherId != id) return false;
  hotkeys_[id] = combo;
  return true;
}

bool VirtualDesktop::createStatusItem() {
  // The refusal only applies while no item exists; once created, later calls answer True.
  if (refuseStatus_ && !statusItem_) return false;
  statusItem_ = true;
  return true;
}

QImage VirtualDesktop::composedScreen() const {
  QImage out = screen_.copy();
  QPainter painter(&out);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  for (const VirtualOverlay* overlay : stack_) {
    // Hidden overlays and those with nothing presented are skipped; a picture is drawn at its own
    // size from the device position of the overlay's top left.
    if (!overlay->shown_ || overlay->picture_.isNull()) continue;
    painter.drawImage(scale_.toDevice(overlay->rect_.left), scale_.toDevice(overlay->rect_.top),
                      overlay->picture_);
  }
  return out;
}

std::vector<const VirtualOverlay*> VirtualDesktop::openOverlays() const {
  return {stack_.begin(), stack_.end()};
}

QImage VirtualDesktop::capture(const ScreenRect& rect) {
  const ScreenRect device{scale_.toDevice(rect.left), scale_.toDevice(rect.top), scale_.toDevice(rect.width),
                          scale_.toDevice(rect.height)};
  // The result is filled transparent first, so any part the screen picture does not cover stays
  // transparent; negative sizes give an empty picture.
  QImage out(std::max(device.width, 0), std::max(device.height, 0), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  // A zero-sized request answers here, before composing.
  if (out.isNull()) return out;
  const QImage screen = composedScreen();
  QPainter painter(&out);
  // Source mode copies the pixels with their alpha rather than blending them over the transparent
  // fill.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, screen, device.left, device.top, device.width, device.height);
  return out;
}

QImage VirtualDesktop::defaultDockIcon() {
  QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
  icon.fill(QColor(40, 40, 40));
  return icon;
}

VirtualOverlay::VirtualOverlay(VirtualDesktop* desktop, const ScreenRect& rect)
    : desktop_(desktop), rect_(rect) {}

VirtualOverlay::~VirtualOverlay() {
  if (desktop_) desktop_->forget(this);
}

void VirtualOverlay::show() {
  shown_ = true;
  // Raising on show makes the overlay shown last the first to take input where overlays overlap.
  if (desktop_) desktop_->raise(this);
}

void VirtualOverlay::present(const QImage& picture) {
  // The picture is copied, so later changes to the caller's image do not show; presents are
  // counted per overlay and for the desktop.
  picture_ = picture.copy();
  ++presents_;
  if (desktop_) ++desktop_->presents_;
}

void VirtualOverlay::close() {
  open_ = false;
  shown_ = false;
  // Detaching here means a later destructor does not call forget a second time, and show and
  // present no longer touch the desktop.
  if (desktop_) desktop_->forget(this);
  desktop_ = nullptr;
}

bool VirtualOverlay::takesInputAt(double x, double y) const {
  if (!open_ || !shown_ || ignoreClicks_ || picture_.isNull() || !desktop_) return false;
  const DeviceScale& scale = desktop_->scale_;
  // The point is floored in device pixels and offset by the overlay's rounded device left: at
  // scale 1.5, left 11 becomes 17, and x 12.0 becomes 18, so px is 1.
  const int px = static_cast<int>(std::floor(scale.toDevice(x))) - scale.toDevice(rect_.left);
  const int py = static_cast<int>(std::floor(scale.toDevice(y))) - scale.toDevice(rect_.top);
  if (px < 0 || py < 0 || px >= picture_.width() || py >= picture_.height()) return false;
  // A picture larger than the overlay takes no input outside the overlay's own device size.
  if (px >= scale.toDevice(rect_.width) || py >= scale.toDevice(rect_.height)) return false;
  return qAlpha(picture_.pixel(px, py)) != 0;
}

}  // namespace desktop
