#pragma once

#include "platform/desktop/Desktop.h"

#include <cstdint>

namespace kit {

// Watches the mouse system-wide, whatever window is under the pointer, without taking anything away
// from the other applications. After Listen, every pointer movement on the desktop raises MouseMoved,
// a movement with a button held raises MouseDragged instead, and every button release raises MouseUp.
// Positions are screen pixels of the main screen's space (origin top left, y downwards).
//
// The integer and extra arguments, as this kit fills them:
// - modifiers: the modifier keys held; the desktop's monitor does not report them, so always 0.
// - deltaX, deltaY: the movement since the previous report of this monitor (0 for its first report).
// - button: the button released (1 left, 2 middle, 3 right); for a drag 0, as the desktop does not say
//   which button is held.
// - clickCount: 1.
// - buttonsHeld (drag only): 1, a button is held.
// The events answer whether they handled the report; the monitor passes every report on either way.
class CarbonMonitorEventsMBS : private desktop::PointerListener {
 public:
  CarbonMonitorEventsMBS();
  ~CarbonMonitorEventsMBS() override;
  CarbonMonitorEventsMBS(const CarbonMonitorEventsMBS&) = delete;
  CarbonMonitorEventsMBS& operator=(const CarbonMonitorEventsMBS&) = delete;

  // Starts the reports; answers whether the desktop monitors the pointer. Listening again is harmless.
  bool Listen();

  virtual bool Event_MouseMoved(float x, float y, int32_t modifiers, float deltaX, float deltaY);
  virtual bool Event_MouseDragged(float x, float y, int32_t modifiers, float deltaX, float deltaY,
                                  int32_t button, int32_t clickCount, int32_t buttonsHeld);
  virtual bool Event_MouseUp(float x, float y, int32_t modifiers, int32_t button, int32_t clickCount,
                             int32_t buttonsHeld);

 private:
  void pointerMoved(double x, double y, bool buttonHeld) override;
  void buttonReleased(double x, double y, int button) override;

  bool havePrevious_ = false;
  double previousX_ = 0;
  double previousY_ = 0;
};

}  // namespace kit
