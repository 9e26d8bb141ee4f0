#include "platform/kit/StatusItemRelay.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/RuntimeValue.h"
#include "platform/kit/NSStatusItemMBS.h"

namespace kit {
namespace {

framework::RuntimeValue<NSStatusItemMBS*> gOwner{nullptr};

// Holds nothing of its own, so that the desktop may keep it for as long as it likes.
class Relay final : public desktop::StatusItemListener {
 public:
  void statusItemChosen(int index) override { StatusItemRelay::Chosen(index); }
};

Relay& TheRelay() {
  static Relay relay;
  return relay;
}

}  // namespace

void StatusItemRelay::Own(NSStatusItemMBS* item) {
  gOwner = item;
  framework::CurrentDesktop().setStatusItemListener(&TheRelay());
}

void StatusItemRelay::Forget(const NSStatusItemMBS* item) {
  if (gOwner == item) gOwner = nullptr;
}

bool StatusItemRelay::Owns(const NSStatusItemMBS* item) { return gOwner == item; }

void StatusItemRelay::Chosen(int index) {
  if (NSStatusItemMBS* owner = gOwner) owner->Chosen(index);
}

}  // namespace kit
