/*
 * Turns SDL scancodes, which name a key's place on the keyboard, into the virtual key codes the
 * window system takes. Runs of neighbouring keys are mapped by their distance from the first one,
 * the rest one at a time in a switch. The result depends on the scancode alone, not on layout,
 * modifiers or Num Lock; typed characters reach the window system separately, as SDL's text
 * events. A key without a counterpart gives 0, on which SdlBackend::pump injects nothing.
 */
#include "platform/gui/SdlKeymap.h"

#include <SDL_scancode.h>

#include "platform/gui/VirtualKeys.h"

namespace plat::gui {

int virtualKeyFromScancode(int sdlScancode) {
  const auto sc = static_cast<SDL_Scancode>(sdlScancode);
  // Relies on the vk letters being consecutive, as SDL's are: SDL_SCANCODE_C is 2 past A and gives
  // KeyA + 2.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return vk::KeyA + (sc - SDL_SCANCODE_A);
  // SDL places 0 after 9, while Key0 comes before the other digits here. So 1 to 9 are shifted by
  // one (5 gives Key0 + 1 + 4) and 0 has its own case below; the keypad digits work alike.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return vk::Key0 + 1 + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return vk::F1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return vk::Numpad0 + 1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_0:
      return vk::Key0;
    case SDL_SCANCODE_KP_0:
      return vk::Numpad0;
    case SDL_SCANCODE_RETURN:
      return vk::Return;
    // Both Enter keys give the same code, so a receiver cannot tell them apart.
    case SDL_SCANCODE_KP_ENTER:
      return vk::Return;
    case SDL_SCANCODE_ESCAPE:
      return vk::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return vk::Back;
    case SDL_SCANCODE_TAB:
      return vk::Tab;
    case SDL_SCANCODE_SPACE:
      return vk::Space;
    case SDL_SCANCODE_MINUS:
      return vk::OemMinus;
    // The code stands for the key, not the character: it is the same with or without Shift.
    case SDL_SCANCODE_EQUALS:
      return vk::OemPlus;
    case SDL_SCANCODE_LEFTBRACKET:
      return vk::Oem4;
    case SDL_SCANCODE_RIGHTBRACKET:
      return vk::Oem6;
    case SDL_SCANCODE_BACKSLASH:
      return vk::Oem5;
    case SDL_SCANCODE_SEMICOLON:
      return vk::Oem1;
    case SDL_SCANCODE_APOSTROPHE:
      return vk::Oem7;
    case SDL_SCANCODE_GRAVE:
      return vk::Oem3;
    case SDL_SCANCODE_COMMA:
      return vk::OemComma;
    case SDL_SCANCODE_PERIOD:
      return vk::OemPeriod;
    case SDL_SCANCODE_SLASH:
      return vk::Oem2;
    case SDL_SCANCODE_CAPSLOCK:
      return vk::Capital;
    case SDL_SCANCODE_PRINTSCREEN:
      return 0x2C;
    case SDL_SCANCODE_SCROLLLOCK:
      return vk::Scroll;
    case SDL_SCANCODE_PAUSE:
      return vk::Pause;
    case SDL_SCANCODE_INSERT:
      return vk::Insert;
    case SDL_SCANCODE_HOME:
      return vk::Home;
    case SDL_SCANCODE_PAGEUP:
      return vk::Prior;
    case SDL_SCANCODE_DELETE:
      return vk::Delete;
    case SDL_SCANCODE_END:
      return vk::End;
    case SDL_SCANCODE_PAGEDOWN:
      return vk::Next;
    case SDL_SCANCODE_RIGHT:
      return vk::Right;
    case SDL_SCANCODE_LEFT:
      return vk::Left;
    case SDL_SCANCODE_DOWN:
      return vk::Down;
    case SDL_SCANCODE_UP:
      return vk::Up;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return vk::NumLock;
    // The keypad's operators keep codes apart from the main block's: minus is Subtract here but
    // OemMinus there.
    case SDL_SCANCODE_KP_DIVIDE:
      return vk::Divide;
    case SDL_SCANCODE_KP_MULTIPLY:
      return vk::Multiply;
    case SDL_SCANCODE_KP_MINUS:
      return vk::Subtract;
    case SDL_SCANCODE_KP_PLUS:
      return vk::Add;
    case SDL_SCANCODE_KP_PERIOD:
      return vk::Decimal;
    // Left and right modifiers are reported as separate codes, so code that wants either must
    // check both.
    case SDL_SCANCODE_LCTRL:
      return vk::LControl;
    case SDL_SCANCODE_RCTRL:
      return vk::RControl;
    case SDL_SCANCODE_LSHIFT:
      return vk::LShift;
    case SDL_SCANCODE_RSHIFT:
      return vk::RShift;
    case SDL_SCANCODE_LALT:
      return vk::LMenu;
    case SDL_SCANCODE_RALT:
      return vk::RMenu;
    case SDL_SCANCODE_LGUI:
      return 0x5B;
    case SDL_SCANCODE_RGUI:
      return 0x5C;
    case SDL_SCANCODE_APPLICATION:
      return 0x5D;
    // F13 and above end here too, as the range above stops at F12.
    default:
      return 0;
  }
}

}  // namespace plat::gui
