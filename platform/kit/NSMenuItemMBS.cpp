/*
 * Stores only the title; the key equivalent parameter is unnamed and ignored.
 */
#include "platform/kit/NSMenuItemMBS.h"

namespace kit {

NSMenuItemMBS::NSMenuItemMBS() = default;
NSMenuItemMBS::~NSMenuItemMBS() = default;

void NSMenuItemMBS::CreateMenuItem(const framework::String& title, const framework::String&) {
  title_ = title;
}

}  // namespace kit
