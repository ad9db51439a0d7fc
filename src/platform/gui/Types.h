#pragma once
// The vocabulary of the window system: handles, style bits, placement flags,
// input masks and the message every window receives.
#include <cstdint>
#include <string>

#include "platform/gfx/Geometry.h"

namespace plat::gui {

// A window handle: a 32-bit number greater than 0, never reused within a run.
// 0 stands for the desktop (no window, or "top level" as a parent).
using Hwnd = uint32_t;

// Window style bits, with the values of the window system the program was
// written for, so that style words the program keeps or combines stay valid.
namespace style {
constexpr uint32_t Popup = 0x80000000u;
constexpr uint32_t Child = 0x40000000u;
constexpr uint32_t Visible = 0x10000000u;  // mirrors the visibility; setStyle may show or hide
constexpr uint32_t Disabled = 0x08000000u;
constexpr uint32_t ClipSiblings = 0x04000000u;
constexpr uint32_t ClipChildren = 0x02000000u;
}  // namespace style

// Extended style bits.
namespace exstyle {
constexpr uint32_t Topmost = 0x00000008u;
constexpr uint32_t ToolWindow = 0x00000080u;  // no task-bar entry
constexpr uint32_t NoActivate = 0x08000000u;  // a click does not activate it
}  // namespace exstyle

// Insert-after values of setWindowPos besides a sibling's handle.
constexpr Hwnd HwndTop = 0;
constexpr Hwnd HwndBottom = 1;
constexpr Hwnd HwndTopmost = 0xFFFFFFFFu;    // -1
constexpr Hwnd HwndNoTopmost = 0xFFFFFFFEu;  // -2

// setWindowPos flags.
namespace swp {
constexpr uint32_t NoSize = 0x0001;
constexpr uint32_t NoMove = 0x0002;
constexpr uint32_t NoZOrder = 0x0004;
constexpr uint32_t NoActivate = 0x0010;
constexpr uint32_t ShowWindow = 0x0040;
constexpr uint32_t HideWindow = 0x0080;
}  // namespace swp

// childFromPoint flags.
namespace cwp {
constexpr uint32_t All = 0x0000;
constexpr uint32_t SkipInvisible = 0x0001;
constexpr uint32_t SkipDisabled = 0x0002;
}  // namespace cwp

// Mouse buttons (also the virtual-key numbers of the buttons).
namespace button {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
}  // namespace button

// Modifier mask of mouse and key messages.
namespace shift {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
}  // namespace shift

constexpr int TwipsPerPixel = 15;
constexpr int WheelDelta = 120;  // one notch of the wheel

enum class CursorShape { Arrow, Hourglass, Hand, Hidden };

enum class MessageType {
  None,
  MouseDown,   // buttons: the button pressed
  MouseUp,     // buttons: the button released
  MouseMove,   // buttons: the buttons held
  MouseWheel,  // wheelDelta: 120 per notch, finer steps as they come
  KeyDown,     // key: virtual-key number
  KeyUp,
  Char,        // key: the character's code point; text: the character in UTF-8
  DropFiles,   // text: the host path of the dropped file
  DropText,    // text: the dropped text
  Paint,       // rect: the area to paint, client coordinates
  Timer,       // timerId
  Close,       // the close request a window manager sends
  Activate,    // the window's top level became the active window
  Deactivate,  // it stopped being the active window
  SetFocus,
  KillFocus,
  CaptureLost,
  Destroy,  // sent before the window goes; its children are still there
  User,     // the program's own messages: key and param carry what it wants
};

struct Message {
  MessageType type = MessageType::None;
  Hwnd hwnd = 0;  // 0 for input not yet routed to a window
  int x = 0;      // client coordinates of hwnd (mouse, wheel, drops)
  int y = 0;
  int screenX = 0;  // screen coordinates
  int screenY = 0;
  int buttons = 0;  // button mask, see MessageType
  int held = 0;     // mouse messages: the buttons held after this input
  int shift = 0;    // modifier mask at the time of the input
  int wheelDelta = 0;
  int key = 0;
  int64_t param = 0;
  std::string text;
  uint32_t timerId = 0;
  Rect rect;
  uint32_t time = 0;  // clock at the time the message was made
};

// A message filter sees a message before its window's handler and after it.
enum class FilterPhase { Before, After };

// Whether a message is input from the user (dropped for blocked windows).
inline bool isInput(MessageType t) {
  switch (t) {
    case MessageType::MouseDown:
    case MessageType::MouseUp:
    case MessageType::MouseMove:
    case MessageType::MouseWheel:
    case MessageType::KeyDown:
    case MessageType::KeyUp:
    case MessageType::Char:
    case MessageType::DropFiles:
    case MessageType::DropText:
      return true;
    default:
      return false;
  }
}

}  // namespace plat::gui
