#pragma once

#include "platform/kit/CarbonApplicationEventsMBS.h"

#include <cstdint>

// Listener of hotkey id 2: the dazuvoz ring on or off. Every hotkey press reaches every listener; this one
// acts only on its own id.
class myDazuvoz : public kit::CarbonApplicationEventsMBS {
 public:
  bool Event_HotKeyPressed(int32_t signature, int32_t id) override;
};
