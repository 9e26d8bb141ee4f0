#include "platform/kit/CarbonMonitorEventsMBS.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Application.h"

#include <algorithm>
#include <vector>

namespace kit {

// The desktop reports the pointer to one listener; this hands each report to every monitor that
// listens, in the order they started listening.
class MonitorFanOut : public desktop::PointerListener {
 public:
  static MonitorFanOut& Instance() {
    static MonitorFanOut fanOut;
    return fanOut;
  }

  void Add(CarbonMonitorEventsMBS* monitor) {
    if (std::find(monitors_.begin(), monitors_.end(), monitor) == monitors_.end())
      monitors_.push_back(monitor);
  }
  void Remove(CarbonMonitorEventsMBS* monitor) { std::erase(monitors_, monitor); }

  void pointerMoved(double x, double y, bool buttonHeld) override {
    ForEach([&](CarbonMonitorEventsMBS* m) { m->Moved(x, y, buttonHeld); });
  }
  void buttonReleased(double x, double y, int button) override {
    ForEach([&](CarbonMonitorEventsMBS* m) { m->Released(x, y, button); });
  }

 private:
  // A handler may start or end monitors while a report is delivered: work on a snapshot, and skip any
  // monitor that has gone meanwhile.
  template <class F>
  void ForEach(F deliver) {
    const std::vector<CarbonMonitorEventsMBS*> snapshot = monitors_;
    for (CarbonMonitorEventsMBS* m : snapshot)
      if (std::find(monitors_.begin(), monitors_.end(), m) != monitors_.end()) deliver(m);
  }

  std::vector<CarbonMonitorEventsMBS*> monitors_;
};

CarbonMonitorEventsMBS::CarbonMonitorEventsMBS() = default;

CarbonMonitorEventsMBS::~CarbonMonitorEventsMBS() { MonitorFanOut::Instance().Remove(this); }

bool CarbonMonitorEventsMBS::Listen() {
  MonitorFanOut::Instance().Add(this);
  // Asked every time rather than once: the desktop may have been replaced since another monitor asked.
  return framework::CurrentDesktop().startPointerMonitor(&MonitorFanOut::Instance());
}

bool CarbonMonitorEventsMBS::Event_MouseMoved(float, float, int32_t, float, float) { return false; }

bool CarbonMonitorEventsMBS::Event_MouseDragged(float, float, int32_t, float, float, int32_t, int32_t,
                                                int32_t) {
  return false;
}

bool CarbonMonitorEventsMBS::Event_MouseUp(float, float, int32_t, int32_t, int32_t, int32_t) { return false; }

void CarbonMonitorEventsMBS::Moved(double x, double y, bool buttonHeld) {
  const auto dx = static_cast<float>(havePrevious_ ? x - previousX_ : 0.0);
  const auto dy = static_cast<float>(havePrevious_ ? y - previousY_ : 0.0);
  havePrevious_ = true;
  previousX_ = x;
  previousY_ = y;
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  framework::RaiseEvent([&] {
    if (buttonHeld)
      Event_MouseDragged(fx, fy, 0, dx, dy, 0, 1, 1);
    else
      Event_MouseMoved(fx, fy, 0, dx, dy);
  });
}

void CarbonMonitorEventsMBS::Released(double x, double y, int button) {
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  framework::RaiseEvent([&] { Event_MouseUp(fx, fy, 0, button, 1, 0); });
}

}  // namespace kit
