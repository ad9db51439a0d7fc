#pragma once
// Window messages as the program's window procedures see them: a message
// number and two 32-bit values, with the numbers and packings of the window
// system the program was written for (522 is the mouse wheel, its delta in
// the high word of wParam). The window system delivers richer messages; a
// hook sees them in this form and may change them.
#include <cstdint>

#include "platform/gui/Types.h"

namespace wm {
constexpr int32_t Destroy = 0x0002;
constexpr int32_t Activate = 0x0006;
constexpr int32_t SetFocus = 0x0007;
constexpr int32_t KillFocus = 0x0008;
constexpr int32_t Paint = 0x000F;
constexpr int32_t Close = 0x0010;
constexpr int32_t KeyDown = 0x0100;
constexpr int32_t KeyUp = 0x0101;
constexpr int32_t Char = 0x0102;
constexpr int32_t Timer = 0x0113;
constexpr int32_t MouseMove = 0x0200;
constexpr int32_t LButtonDown = 0x0201;
constexpr int32_t LButtonUp = 0x0202;
constexpr int32_t RButtonDown = 0x0204;
constexpr int32_t RButtonUp = 0x0205;
constexpr int32_t MButtonDown = 0x0207;
constexpr int32_t MButtonUp = 0x0208;
constexpr int32_t MouseWheel = 0x020A;  // 522
constexpr int32_t CaptureChanged = 0x0215;
constexpr int32_t DropFiles = 0x0233;
constexpr int32_t User = 0x0400;
}  // namespace wm

// Button and modifier bits in wParam of the mouse messages.
namespace mk {
constexpr int32_t LButton = 0x0001;
constexpr int32_t RButton = 0x0002;
constexpr int32_t Shift = 0x0004;
constexpr int32_t Control = 0x0008;
constexpr int32_t MButton = 0x0010;
}  // namespace mk

struct WindowMessage {
  int32_t uMsg = 0;
  int32_t wParam = 0;
  int32_t lParam = 0;
  friend bool operator==(const WindowMessage&, const WindowMessage&) = default;
};

// The number and values of a window-system message; 0 for one the program
// has no number for.
WindowMessage toWindowMessage(const plat::gui::Message& m);
// Writes changed values back into the message, so that what a hook changed
// is what the window receives. A number without a window-system meaning
// becomes a User message carrying the number in `key`.
void applyWindowMessage(plat::gui::Message& m, const WindowMessage& values);

// Low and high 16 bits of a value, as signed numbers.
inline int32_t loWordSigned(int32_t value) { return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFFu); }
inline int32_t hiWordSigned(int32_t value) { return static_cast<int16_t>(static_cast<uint32_t>(value) >> 16); }
inline int32_t makeLong(int32_t low, int32_t high) {
  return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFFu));
}
