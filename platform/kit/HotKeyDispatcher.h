#pragma once

#include "platform/desktop/Desktop.h"

#include <cstdint>
#include <map>
#include <vector>

namespace kit {

class CarbonApplicationEventsMBS;

// The desktop reports hotkey presses to one listener; the kit hands each press to every listening
// application-events object, as the system hands application events to every installed handler.
// It also remembers the signature each hotkey id was registered with, which the press reports.
class HotKeyDispatcher : public desktop::HotkeyListener {
 public:
  static HotKeyDispatcher& Instance();

  void Add(CarbonApplicationEventsMBS* listener);
  void Remove(CarbonApplicationEventsMBS* listener);
  void RememberSignature(int32_t id, int32_t signature) { signatures_[id] = signature; }
  // Puts this dispatcher between the current desktop and the listeners. Done at every Listen and every
  // registration, since the desktop may have been replaced in between.
  void InstallOnDesktop();

  void hotkeyPressed(int id) override;

 private:
  HotKeyDispatcher() = default;
  bool Listening(const CarbonApplicationEventsMBS* listener) const;

  std::vector<CarbonApplicationEventsMBS*> listeners_;
  std::map<int32_t, int32_t> signatures_;
};

}  // namespace kit
