#pragma once

namespace kit {

class NSStatusItemMBS;

// The desktop reports choices to one listener that lives as long as the process, so that it never holds
// a status item object that is gone; the relay hands them to the object that owns the item. Which object
// that is, is runtime state: a runtime starts with no owner.
class StatusItemRelay {
 public:
  // Makes the object the owner and the relay the desktop's listener (the desktop may be new).
  static void Own(NSStatusItemMBS* item);
  static void Forget(const NSStatusItemMBS* item);
  static bool Owns(const NSStatusItemMBS* item);
  // A choice the desktop reported, for the owner if there is one.
  static void Chosen(int index);
};

}  // namespace kit
