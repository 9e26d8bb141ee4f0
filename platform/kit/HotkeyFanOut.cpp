/*
 * Hands each hotkey press the desktop reports to every registered listener, through one FanOut
 * object that keeps no state, since the listeners, the lost handler and the signatures all live in
 * runtime values. A lost hotkey goes to the single lost handler, raised as an event. A signature
 * is kept per id so that presses can report it.
 */
#include "platform/kit/HotkeyFanOut.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/RuntimeValue.h"

#include <map>

namespace kit {
namespace {

framework::RuntimeValue<framework::ListenerFanOut<desktop::HotkeyListener>> gListeners;
framework::RuntimeValue<std::function<void(int32_t)>> gLostHandler;
framework::RuntimeValue<std::map<int32_t, int32_t>> gSignatures;

// Holds nothing of its own, so that the desktop may keep it for as long as it likes.
class FanOut final : public desktop::HotkeyListener {
 public:
  void hotkeyPressed(int id) override {
    gListeners->ForEach([&](desktop::HotkeyListener& l) { l.hotkeyPressed(id); });
  }
  void hotkeyLost(int id) override {
    if (!*gLostHandler) return;
    const std::function<void(int32_t)> handler = gLostHandler;  // the handler may replace itself
    framework::RaiseEvent([&] { handler(id); });
  }
};

}  // namespace

framework::ListenerFanOut<desktop::HotkeyListener>& HotkeyListeners() { return gListeners; }

desktop::HotkeyListener& HotkeyFanOut() {
  // A function-local static, built on first use, so every caller gets the same listener object to
  // hand to the desktop; the listeners it reaches are read from the runtime values at each press.
  static FanOut fanOut;
  return fanOut;
}

void SetHotkeyLostHandler(std::function<void(int32_t id)> handler) { gLostHandler = std::move(handler); }

void RememberHotkeySignature(int32_t id, int32_t signature) { (*gSignatures)[id] = signature; }

int32_t HotkeySignature(int32_t id) {
  const auto known = gSignatures->find(id);
  // An id that was never remembered answers 0; for example, HotkeySignature(7) before any
  // RememberHotkeySignature(7, ...) gives 0.
  return known == gSignatures->end() ? 0 : known->second;
}

}  // namespace kit
