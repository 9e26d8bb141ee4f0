#include "platform/kit/CarbonApplicationEventsMBS.h"

#include "platform/framework/Application.h"
#include "platform/kit/HotkeyFanOut.h"

namespace kit {

CarbonApplicationEventsMBS::CarbonApplicationEventsMBS() = default;

CarbonApplicationEventsMBS::~CarbonApplicationEventsMBS() { HotkeyListeners().Remove(this); }

void CarbonApplicationEventsMBS::Listen() {
  HotkeyListeners().Add(this);
  // Handed over every time: the desktop may have been replaced since another object listened.
  framework::CurrentDesktop().setHotkeyListener(&HotkeyFanOut());
}

bool CarbonApplicationEventsMBS::Event_HotKeyPressed(int32_t, int32_t) { return false; }

// Each listener's event is raised on its own, so an exception in one does not keep the press from the
// others.
void CarbonApplicationEventsMBS::hotkeyPressed(int id) {
  framework::RaiseEvent([&] { Event_HotKeyPressed(HotkeySignature(id), id); });
}

}  // namespace kit
