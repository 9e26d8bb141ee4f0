#pragma once

#include "platform/desktop/Desktop.h"

#include <cstdint>

namespace kit {

// Receives the application's events from the system once it listens; of them this kit delivers
// HotKeyPressed: every press of a registered hotkey reaches every listening object, with the hotkey's
// signature and id, and each object tells by the id whether the press is its own.
class CarbonApplicationEventsMBS : private desktop::HotkeyListener {
 public:
  CarbonApplicationEventsMBS();
  ~CarbonApplicationEventsMBS() override;
  CarbonApplicationEventsMBS(const CarbonApplicationEventsMBS&) = delete;
  CarbonApplicationEventsMBS& operator=(const CarbonApplicationEventsMBS&) = delete;

  // From now until the object is destroyed it receives the events. Listening again is harmless.
  void Listen();

  // Answers whether the press was handled; every listener gets the press either way.
  virtual bool Event_HotKeyPressed(int32_t signature, int32_t id);

 private:
  void hotkeyPressed(int id) override;
};

}  // namespace kit
