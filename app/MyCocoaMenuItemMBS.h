#pragma once

#include "platform/kit/NSMenuItemMBS.h"

// An item of the status item's menu; its tag says which command it runs.
class MyCocoaMenuItemMBS : public kit::NSMenuItemMBS {
 public:
  void Event_Action() override;
};
