#pragma once

#include "platform/kit/CarbonApplicationEventsMBS.h"

#include <cstdint>

// Listener of hotkey id 3: saves the last magnified image. Every hotkey press reaches every listener; this
// one acts only on its own id.
class mySaveHotkey : public kit::CarbonApplicationEventsMBS {
 public:
  bool Event_HotKeyPressed(int32_t signature, int32_t id) override;
};
