#include "platform/kit/CarbonHotKeyMBS.h"

#include "platform/framework/Application.h"
#include "platform/kit/HotkeyFanOut.h"

#include <utility>

namespace kit {
namespace {

// Mac virtual key code (ANSI keyboard) to X keysym. Letters and digits are their lower-case ASCII
// keysyms; the rest are the X keysyms of the same key.
constexpr std::pair<int32_t, uint32_t> kKeyTable[] = {
    {0, 'a'},
    {1, 's'},
    {2, 'd'},
    {3, 'f'},
    {4, 'h'},
    {5, 'g'},
    {6, 'z'},
    {7, 'x'},
    {8, 'c'},
    {9, 'v'},
    {11, 'b'},
    {12, 'q'},
    {13, 'w'},
    {14, 'e'},
    {15, 'r'},
    {16, 'y'},
    {17, 't'},
    {18, '1'},
    {19, '2'},
    {20, '3'},
    {21, '4'},
    {22, '6'},
    {23, '5'},
    {24, '='},
    {25, '9'},
    {26, '7'},
    {27, '-'},
    {28, '8'},
    {29, '0'},
    {30, ']'},
    {31, 'o'},
    {32, 'u'},
    {33, '['},
    {34, 'i'},
    {35, 'p'},
    {37, 'l'},
    {38, 'j'},
    {39, '\''},
    {40, 'k'},
    {41, ';'},
    {42, '\\'},
    {43, ','},
    {44, '/'},
    {45, 'n'},
    {46, 'm'},
    {47, '.'},
    {50, '`'},
    {36, 0xff0d},   // Return
    {48, 0xff09},   // Tab
    {49, 0x0020},   // Space
    {51, 0xff08},   // Delete (backspace on this side)
    {53, 0xff1b},   // Escape
    {76, 0xff8d},   // keypad Enter
    {117, 0xffff},  // forward Delete
    {115, 0xff50},
    {119, 0xff57},
    {116, 0xff55},
    {121, 0xff56},  // Home, End, Page Up, Page Down
    {123, 0xff51},
    {124, 0xff53},
    {125, 0xff54},
    {126, 0xff52},  // Left, Right, Down, Up
    // F1 to F20 (0xffbe upwards); the Mac codes are not in order.
    {122, 0xffbe},
    {120, 0xffbf},
    {99, 0xffc0},
    {118, 0xffc1},
    {96, 0xffc2},
    {97, 0xffc3},
    {98, 0xffc4},
    {100, 0xffc5},
    {101, 0xffc6},
    {109, 0xffc7},
    {103, 0xffc8},
    {111, 0xffc9},
    {105, 0xffca},
    {107, 0xffcb},
    {113, 0xffcc},
    {106, 0xffcd},
    {64, 0xffce},
    {79, 0xffcf},
    {80, 0xffd0},
    {90, 0xffd1},
};

constexpr int32_t kCmdKey = 0x0100;
constexpr int32_t kShiftKey = 0x0200;
constexpr int32_t kOptionKey = 0x0800;
constexpr int32_t kControlKey = 0x1000;
constexpr int32_t kRightShiftKey = 0x2000;
constexpr int32_t kRightOptionKey = 0x4000;
constexpr int32_t kRightControlKey = 0x8000;

}  // namespace

std::optional<desktop::HotkeyCombo> CarbonHotKeyMBS::Translate(int32_t keycode, int32_t modifiers) {
  for (const auto& [code, keysym] : kKeyTable) {
    if (code != keycode) continue;
    int held = 0;
    if (modifiers & (kShiftKey | kRightShiftKey)) held |= desktop::kShift;
    if (modifiers & (kControlKey | kRightControlKey)) held |= desktop::kControl;
    if (modifiers & (kOptionKey | kRightOptionKey)) held |= desktop::kAlt;
    if (modifiers & kCmdKey) held |= desktop::kSuper;
    return desktop::HotkeyCombo{keysym, held};
  }
  return std::nullopt;
}

void CarbonHotKeyMBS::SetLostHandler(std::function<void(int32_t id)> handler) {
  SetHotkeyLostHandler(std::move(handler));
  framework::CurrentDesktop().setHotkeyListener(&HotkeyFanOut());
}

void CarbonHotKeyMBS::AddKey(int32_t keycode, int32_t modifiers, int32_t signature, int32_t id) {
  const std::optional<desktop::HotkeyCombo> combo = Translate(keycode, modifiers);
  if (!combo) {
    lastError_ = kHotKeyInvalidError;
    return;
  }
  RememberHotkeySignature(id, signature);
  // Presses come through the fan-out, whichever desktop is current now.
  framework::CurrentDesktop().setHotkeyListener(&HotkeyFanOut());
  lastError_ = framework::CurrentDesktop().registerHotkey(id, *combo) ? 0 : kHotKeyExistsError;
}

}  // namespace kit
