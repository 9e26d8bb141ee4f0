#pragma once

#include "platform/desktop/Desktop.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace kit {

// One global hotkey, registered with the desktop so that its presses arrive whichever application is
// in front. The key is given the way the program's original platform names keys: a Mac virtual key code
// (ANSI layout: A = 0, S = 1, ..., P = 35, Return = 36) and Carbon modifier bits (cmdKey 0x0100,
// shiftKey 0x0200, optionKey 0x0800, controlKey 0x1000, and their right-hand twins 0x2000, 0x4000,
// 0x8000). Here Command means Super and Option means Alt. The key is matched by the symbol it types, so
// the combination works on any keyboard layout that has that symbol.
// Presses reach the listening CarbonApplicationEventsMBS objects as HotKeyPressed(signature, id).
class CarbonHotKeyMBS {
 public:
  // The error numbers of the original platform's hotkey service.
  static constexpr int32_t kHotKeyExistsError = -9878;   // another application holds the combination
  static constexpr int32_t kHotKeyInvalidError = -9879;  // a key code this kit does not know

  // Registers the combination under the id. LastError then tells whether it worked. The registration
  // lasts for the rest of the run.
  void AddKey(int32_t keycode, int32_t modifiers, int32_t signature, int32_t id);
  // 0 when the last AddKey succeeded.
  int32_t LastError() const { return lastError_; }

  // The system keeps a registered combination for good; on X a keyboard mapping change can move its key
  // to one that another client holds, or away. The handler hears of each combination lost, once, with
  // its hotkey id.
  static void SetLostHandler(std::function<void(int32_t id)> handler);

  // The desktop's form of a Mac key code and Carbon modifiers; nothing for a key code outside the table.
  // Modifier bits other than the four keys (Caps Lock, the mouse button bit) do not take part.
  static std::optional<desktop::HotkeyCombo> Translate(int32_t keycode, int32_t modifiers);

 private:
  int32_t lastError_ = 0;
};

}  // namespace kit
