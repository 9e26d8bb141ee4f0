#pragma once

#include "platform/framework/Ref.h"
#include "platform/framework/Text.h"
#include "platform/kit/NSMenuItemMBS.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit {

class NSStatusItemMBS;

// A menu of plain items, in the order they were added. A status item shows it once it is the item's
// Menu; items added afterwards appear in it too.
class NSMenuMBS {
 public:
  explicit NSMenuMBS(const framework::String& title = "");
  ~NSMenuMBS();
  NSMenuMBS(const NSMenuMBS&) = delete;
  NSMenuMBS& operator=(const NSMenuMBS&) = delete;

  const framework::String& Title() const { return title_; }
  void addItem(const framework::Ref<NSMenuItemMBS>& item);
  int32_t count() const { return static_cast<int32_t>(items_.size()); }
  // The item at this position, 0 first; nil outside the menu.
  framework::Ref<NSMenuItemMBS> item(int32_t index) const;

 private:
  friend class NSStatusItemMBS;
  framework::String title_;
  std::vector<framework::Ref<NSMenuItemMBS>> items_;
  // The status item showing this menu, told when an item is added.
  std::weak_ptr<NSStatusItemMBS> shownBy_;
};

}  // namespace kit
