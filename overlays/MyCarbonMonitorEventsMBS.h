#pragma once

#include "platform/kit/CarbonMonitorEventsMBS.h"

#include <cstdint>

// The program's system-wide mouse monitor: remembers where the dazuvoz is and keeps the ring with it.
class MyCarbonMonitorEventsMBS : public kit::CarbonMonitorEventsMBS {
 public:
  bool Event_MouseMoved(float x, float y, int32_t modifiers, float deltaX, float deltaY) override;
  bool Event_MouseDragged(float x, float y, int32_t modifiers, float deltaX, float deltaY, int32_t button,
                          int32_t clickCount, int32_t buttonsHeld) override;
  bool Event_MouseUp(float x, float y, int32_t modifiers, int32_t button, int32_t clickCount,
                     int32_t buttonsHeld) override;
};
