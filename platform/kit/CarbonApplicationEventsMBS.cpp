#include "platform/kit/CarbonApplicationEventsMBS.h"

#include "platform/kit/HotKeyDispatcher.h"

namespace kit {

CarbonApplicationEventsMBS::CarbonApplicationEventsMBS() = default;

CarbonApplicationEventsMBS::~CarbonApplicationEventsMBS() { HotKeyDispatcher::Instance().Remove(this); }

void CarbonApplicationEventsMBS::Listen() {
  HotKeyDispatcher::Instance().Add(this);
  HotKeyDispatcher::Instance().InstallOnDesktop();
}

bool CarbonApplicationEventsMBS::Event_HotKeyPressed(int32_t, int32_t) { return false; }

}  // namespace kit
