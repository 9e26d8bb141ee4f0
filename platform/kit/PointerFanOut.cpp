#include "platform/kit/PointerFanOut.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/RuntimeValue.h"

namespace kit {
namespace {

framework::RuntimeValue<framework::ListenerFanOut<desktop::PointerListener>> gListeners;

// Holds nothing of its own, so that the desktop may keep it for as long as it likes.
class FanOut final : public desktop::PointerListener {
 public:
  void pointerMoved(double x, double y, bool buttonHeld) override {
    gListeners->ForEach([&](desktop::PointerListener& l) { l.pointerMoved(x, y, buttonHeld); });
  }
  void buttonReleased(double x, double y, int button) override {
    gListeners->ForEach([&](desktop::PointerListener& l) { l.buttonReleased(x, y, button); });
  }
};

}  // namespace

framework::ListenerFanOut<desktop::PointerListener>& PointerListeners() { return gListeners; }

desktop::PointerListener& PointerFanOut() {
  static FanOut fanOut;
  return fanOut;
}

}  // namespace kit
