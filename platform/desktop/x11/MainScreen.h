#pragma once

#include "platform/desktop/Desktop.h"

#include <string>
#include <vector>

namespace desktop {

// Where the main screen lies on the root window, and its scale. The program's positions are logical
// pixels with their origin at the main screen's top left; X's are device pixels with theirs at the root's,
// and with several monitors the main one need not start there. Every translation between the two goes
// through here.
struct MainScreen {
  ScreenRect area;  // in root coordinates
  DeviceScale scale;

  ScreenRect toRoot(const ScreenRect& rect) const {
    return {area.left + scale.toDevice(rect.left), area.top + scale.toDevice(rect.top),
            scale.toDevice(rect.width), scale.toDevice(rect.height)};
  }
  // A root position as the program measures it: a device pixel at scale 2 is half a logical pixel.
  double xFromRoot(int x) const { return scale.fromDevice(x - area.left); }
  double yFromRoot(int y) const { return scale.fromDevice(y - area.top); }
  ScreenSize size() const {
    return {scale.lengthFromDevice(area.width), scale.lengthFromDevice(area.height)};
  }
};

// A monitor as RandR describes it, in root coordinates.
struct Monitor {
  ScreenRect area;
  bool primary = false;
};

// The main screen among the monitors: the primary one; without a primary, the one at the root's origin,
// else the first; without monitors (or none of any size), the whole root.
MainScreen PickMainScreen(const std::vector<Monitor>& monitors, int rootWidth, int rootHeight);

}  // namespace desktop
