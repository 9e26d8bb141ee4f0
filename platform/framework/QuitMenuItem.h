#pragma once

#include "platform/framework/MenuItem.h"

namespace framework {

// The menu item that quits the program: open windows close first (their Close events run), then the
// program ends with exit code 0.
class QuitMenuItem : public MenuItem {
 public:
  void Action() override;
};

}  // namespace framework
