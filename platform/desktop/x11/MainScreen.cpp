/*
 * Chooses the main screen among RandR's monitors, skipping any of no size; the scale comes back as
 * DeviceScale{} for the caller to fill.
 */
#include "platform/desktop/x11/MainScreen.h"

#include <algorithm>

namespace desktop {

MainScreen PickMainScreen(const std::vector<Monitor>& monitors, int rootWidth, int rootHeight) {
  std::vector<Monitor> usable;
  std::copy_if(monitors.begin(), monitors.end(), std::back_inserter(usable),
               [](const Monitor& m) { return m.area.width > 0 && m.area.height > 0; });
  // No usable monitor: the whole root from its origin.
  if (usable.empty()) return {{0, 0, rootWidth, rootHeight}, {}};
  for (const Monitor& m : usable)
    if (m.primary) return {m.area, {}};
  for (const Monitor& m : usable)
    if (m.area.left == 0 && m.area.top == 0) return {m.area, {}};
  return {usable.front().area, {}};
}

}  // namespace desktop
