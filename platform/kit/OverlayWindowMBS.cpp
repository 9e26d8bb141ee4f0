#include "platform/kit/OverlayWindowMBS.h"

#include "platform/framework/Application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

#include <cmath>

namespace kit {
namespace {

// Lets go of an object once the event loop is back in control. A native window, or the overlay that owns
// it, may be let go by a handler of that very window's event; the desktop's dispatch is still on the
// stack then and must not find it gone.
void ReleaseLater(std::shared_ptr<void> object) {
  if (!object) return;
  if (QCoreApplication::instance()) {
    QTimer::singleShot(0, QCoreApplication::instance(), [object] {});
  }
}

}  // namespace

OverlayWindowMBS::OverlayWindowMBS() = default;

OverlayWindowMBS::~OverlayWindowMBS() {
  if (context_) context_->SetSurface(nullptr);
  if (surface_) {
    surface_->setInputHandler(nullptr);
    surface_->close();
  }
}

int32_t OverlayWindowMBS::Create(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (width < 1 || height < 1) return kBadSize;
  rect_ = {left, top, width, height};
  if (surface_) {
    surface_->setGeometry(rect_);
  } else {
    try {
      surface_ = framework::CurrentDesktop().createOverlay(rect_);
    } catch (const framework::NilObjectException&) {
      surface_ = nullptr;  // no desktop to ask: the same as a desktop that gives no window
    }
    if (surface_) {
      surface_->setIgnoreClicks(ignoreClicks_);
      if (handlerInstalled_) surface_->setInputHandler(this);
    }
  }
  // The picture is made at the screen's scale as it is now: a window placed after the scale changed
  // draws at the new one.
  Context()->Reset(width, height, framework::DesktopScale());
  context_->SetSurface(surface_.get());
  return surface_ ? kNoError : kNoSurface;
}

void OverlayWindowMBS::InstallEventHandler() {
  handlerInstalled_ = true;
  if (surface_) surface_->setInputHandler(this);
}

void OverlayWindowMBS::AttachToWindow(const framework::Ref<framework::Window>& parent, bool) {
  parent_ = parent;
}

void OverlayWindowMBS::Show() {
  if (surface_) surface_->show();
}

framework::Ref<CGContextMBS> OverlayWindowMBS::Context() {
  if (!context_) {
    context_ = framework::New<CGContextMBS>(rect_.width, rect_.height, framework::DesktopScale());
    context_->SetSurface(surface_.get());
  }
  return context_;
}

void OverlayWindowMBS::Left(int32_t value) {
  rect_.left = value;
  applyGeometry();
}

void OverlayWindowMBS::Top(int32_t value) {
  rect_.top = value;
  applyGeometry();
}

void OverlayWindowMBS::Width(int32_t value) {
  if (value < 1 || value == rect_.width) return;
  rect_.width = value;
  applyGeometry();
  if (context_) context_->Resize(rect_.width, rect_.height);
}

void OverlayWindowMBS::Height(int32_t value) {
  if (value < 1 || value == rect_.height) return;
  rect_.height = value;
  applyGeometry();
  if (context_) context_->Resize(rect_.width, rect_.height);
}

void OverlayWindowMBS::applyGeometry() {
  if (surface_) surface_->setGeometry(rect_);
}

void OverlayWindowMBS::Close() {
  if (!surface_) return;
  if (context_) context_->SetSurface(nullptr);
  surface_->setInputHandler(nullptr);
  surface_->close();
  if (dispatching_ > 0) {
    ReleaseLater(std::shared_ptr<desktop::OverlaySurface>(std::move(surface_)));
  }
  surface_.reset();
  pressed_ = false;
  haveLastMove_ = false;
}

void OverlayWindowMBS::IgnoreClicks(bool ignore) {
  ignoreClicks_ = ignore;
  if (surface_) surface_->setIgnoreClicks(ignore);
}

bool OverlayWindowMBS::Event_MouseDown(float, float, int32_t, int32_t, int32_t) { return false; }
bool OverlayWindowMBS::Event_MouseUp(float, float, int32_t, int32_t, int32_t) { return false; }
bool OverlayWindowMBS::Event_MouseMoved(float, float, int32_t, float, float) { return false; }
bool OverlayWindowMBS::Event_MouseDragged(float, float, int32_t, float, float, int32_t) { return false; }

int32_t OverlayWindowMBS::clickCountFor(const desktop::OverlayMouseEvent& event) {
  const auto now = std::chrono::steady_clock::now();
  int interval = 400;
  double distance = 4;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
  }
  const bool again = clickCount_ > 0 && event.button == pressButton_ &&
                     now - lastPressTime_ <= std::chrono::milliseconds(interval) &&
                     std::abs(event.x - lastPressX_) <= distance &&
                     std::abs(event.y - lastPressY_) <= distance;
  clickCount_ = again ? clickCount_ + 1 : 1;
  lastPressTime_ = now;
  lastPressX_ = event.x;
  lastPressY_ = event.y;
  return clickCount_;
}

void OverlayWindowMBS::overlayMouse(const desktop::OverlayMouseEvent& event) {
  // Keeps this overlay alive while its own handlers run, even if they drop the last reference to it.
  std::shared_ptr<OverlayWindowMBS> keep = weak_from_this().lock();
  ++dispatching_;
  const auto x = static_cast<float>(event.x);
  const auto y = static_cast<float>(event.y);
  switch (event.kind) {
    case desktop::OverlayMouseEvent::Kind::Press: {
      const int32_t clicks = clickCountFor(event);
      pressed_ = true;
      pressButton_ = event.button;
      lastDragX_ = event.x;
      lastDragY_ = event.y;
      framework::RaiseEvent([&] { Event_MouseDown(x, y, event.button, event.modifiers, clicks); });
      break;
    }
    case desktop::OverlayMouseEvent::Kind::Release: {
      if (!event.buttonHeld) pressed_ = false;
      framework::RaiseEvent([&] { Event_MouseUp(x, y, event.button, event.modifiers, clickCount_); });
      break;
    }
    case desktop::OverlayMouseEvent::Kind::Move: {
      if (pressed_ && event.buttonHeld) {
        // Whole pixels, those of the pixel the pointer is in: on a screen at a scale above 1 the pointer
        // moves by fractions of a pixel, and a window moved by each fraction, cut to whole pixels, would
        // fall behind it (or never move at all, at half a pixel a step). These add up to the pointer's
        // whole movement.
        const auto dx = static_cast<float>(std::floor(event.x) - std::floor(lastDragX_));
        const auto dy = static_cast<float>(std::floor(event.y) - std::floor(lastDragY_));
        lastDragX_ = event.x;
        lastDragY_ = event.y;
        framework::RaiseEvent([&] { Event_MouseDragged(x, y, pressButton_, dx, dy, event.modifiers); });
      } else {
        const auto dx = haveLastMove_ ? static_cast<float>(event.x - lastMoveX_) : 0.0f;
        const auto dy = haveLastMove_ ? static_cast<float>(event.y - lastMoveY_) : 0.0f;
        framework::RaiseEvent([&] { Event_MouseMoved(x, y, event.modifiers, dx, dy); });
      }
      haveLastMove_ = true;
      lastMoveX_ = event.x;
      lastMoveY_ = event.y;
      break;
    }
  }
  --dispatching_;
  if (keep && keep.use_count() == 1) ReleaseLater(std::move(keep));
}

}  // namespace kit
