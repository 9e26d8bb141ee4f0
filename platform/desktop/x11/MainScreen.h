#pragma once

#include "platform/desktop/Desktop.h"

#include <string>
#include <vector>

namespace desktop {

// Where the main screen lies on the root window. The program's positions have their origin at the main
// screen's top left; X's have theirs at the root's, and with several monitors the main one need not start
// there. Every translation between the two goes through here.
struct MainScreen {
  ScreenRect area;  // in root coordinates

  ScreenRect toRoot(const ScreenRect& rect) const {
    return {rect.left + area.left, rect.top + area.top, rect.width, rect.height};
  }
  int xFromRoot(int x) const { return x - area.left; }
  int yFromRoot(int y) const { return y - area.top; }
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
