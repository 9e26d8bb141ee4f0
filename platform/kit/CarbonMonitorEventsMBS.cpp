#include "platform/kit/CarbonMonitorEventsMBS.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Application.h"
#include "platform/kit/PointerFanOut.h"

namespace kit {

CarbonMonitorEventsMBS::CarbonMonitorEventsMBS() = default;

CarbonMonitorEventsMBS::~CarbonMonitorEventsMBS() { PointerListeners().Remove(this); }

bool CarbonMonitorEventsMBS::Listen() {
  PointerListeners().Add(this);
  // Asked every time rather than once: the desktop may have been replaced since another monitor asked.
  return framework::CurrentDesktop().startPointerMonitor(&PointerFanOut());
}

bool CarbonMonitorEventsMBS::Event_MouseMoved(float, float, int32_t, float, float) { return false; }

bool CarbonMonitorEventsMBS::Event_MouseDragged(float, float, int32_t, float, float, int32_t, int32_t,
                                                int32_t) {
  return false;
}

bool CarbonMonitorEventsMBS::Event_MouseUp(float, float, int32_t, int32_t, int32_t, int32_t) { return false; }

void CarbonMonitorEventsMBS::pointerMoved(double x, double y, bool buttonHeld) {
  const auto dx = static_cast<float>(havePrevious_ ? x - previousX_ : 0.0);
  const auto dy = static_cast<float>(havePrevious_ ? y - previousY_ : 0.0);
  havePrevious_ = true;
  previousX_ = x;
  previousY_ = y;
  // The handler holds one reference to all of it: small enough for the event's function to keep in
  // itself, with no allocation at every movement.
  const struct {
    float x, y, dx, dy;
    bool held;
  } moved{static_cast<float>(x), static_cast<float>(y), dx, dy, buttonHeld};
  framework::RaiseEvent([this, &moved] {
    if (moved.held)
      Event_MouseDragged(moved.x, moved.y, 0, moved.dx, moved.dy, 0, 1, 1);
    else
      Event_MouseMoved(moved.x, moved.y, 0, moved.dx, moved.dy);
  });
}

void CarbonMonitorEventsMBS::buttonReleased(double x, double y, int button) {
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  framework::RaiseEvent([&] { Event_MouseUp(fx, fy, 0, button, 1, 0); });
}

}  // namespace kit
