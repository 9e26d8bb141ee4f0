#include "platform/kit/HotKeyDispatcher.h"

#include "platform/framework/Application.h"
#include "platform/kit/CarbonApplicationEventsMBS.h"

#include <algorithm>

namespace kit {

HotKeyDispatcher& HotKeyDispatcher::Instance() {
  static HotKeyDispatcher dispatcher;
  return dispatcher;
}

void HotKeyDispatcher::Add(CarbonApplicationEventsMBS* listener) {
  if (!Listening(listener)) listeners_.push_back(listener);
}

void HotKeyDispatcher::Remove(CarbonApplicationEventsMBS* listener) { std::erase(listeners_, listener); }

bool HotKeyDispatcher::Listening(const CarbonApplicationEventsMBS* listener) const {
  return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void HotKeyDispatcher::InstallOnDesktop() { framework::CurrentDesktop().setHotkeyListener(this); }

void HotKeyDispatcher::hotkeyPressed(int id) {
  const auto known = signatures_.find(id);
  const int32_t signature = known == signatures_.end() ? 0 : known->second;
  // A handler may open dialogs, make or drop listeners: deliver to a snapshot, skipping any listener
  // that has gone in the meantime. Each listener's event is raised on its own, so an exception in one
  // does not keep the press from the others.
  const std::vector<CarbonApplicationEventsMBS*> snapshot = listeners_;
  for (CarbonApplicationEventsMBS* listener : snapshot) {
    if (!Listening(listener)) continue;
    framework::RaiseEvent([&] { listener->Event_HotKeyPressed(signature, id); });
  }
}

}  // namespace kit
