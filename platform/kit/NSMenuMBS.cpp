/*
 * Keeps a menu's items in order and asks the status item showing it, if that item still exists, to
 * republish after each addition.
 */
#include "platform/kit/NSMenuMBS.h"

#include "platform/kit/NSStatusItemMBS.h"

namespace kit {

NSMenuMBS::NSMenuMBS(const framework::String& title) : title_(title) {}
NSMenuMBS::~NSMenuMBS() = default;

void NSMenuMBS::addItem(const framework::Ref<NSMenuItemMBS>& item) {
  // Adding nothing is using a reference that holds nothing.
  if (!item) throw framework::NilObjectException();
  items_.push_back(item);
  if (auto status = shownBy_.lock()) status->PublishMenu();
}

framework::Ref<NSMenuItemMBS> NSMenuMBS::item(int32_t index) const {
  // A negative index or one at count() or beyond gives nil instead of reading past the vector.
  if (index < 0 || index >= count()) return nullptr;
  return items_[index];
}

}  // namespace kit
