#pragma once

#include "platform/framework/Text.h"

#include <cstdint>

namespace kit {

// One plain item of a status item's menu: a title, enabled or not, and an integer tag the program tells
// items apart by. When the user chooses it, its Action event is raised.
class NSMenuItemMBS {
 public:
  NSMenuItemMBS();
  virtual ~NSMenuItemMBS();
  NSMenuItemMBS(const NSMenuItemMBS&) = delete;
  NSMenuItemMBS& operator=(const NSMenuItemMBS&) = delete;

  // Gives the item its title. The menus of this desktop show no key equivalents (a tray menu has no
  // keyboard shortcuts), so the key equivalent is taken and not shown.
  void CreateMenuItem(const framework::String& title, const framework::String& keyEquivalent);

  const framework::String& Title() const { return title_; }
  bool Enabled() const { return enabled_; }
  void Enabled(bool enabled) { enabled_ = enabled; }
  int32_t tag() const { return tag_; }
  void tag(int32_t value) { tag_ = value; }

  // The user chose the item.
  virtual void Event_Action() {}

 private:
  framework::String title_;
  bool enabled_ = true;
  int32_t tag_ = 0;
};

}  // namespace kit
