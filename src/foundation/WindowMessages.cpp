/*
 * Translates window-system messages into a number with two 32-bit values and back, so that a hook
 * can inspect and alter them. toWindowMessage packs buttons, positions, keys or parameters into
 * the values; applyWindowMessage unpacks them into the same message after the hook has run. The
 * way back translates the message a second time to see whether the hook altered anything, so the
 * message itself must not change in between. The packings in the two switches mirror each other,
 * and a change to one needs the matching change in the other.
 */
#include "foundation/WindowMessages.h"

#include <algorithm>
#include <string>

#include "platform/gfx/Utf8.h"
#include "platform/text/Text.h"

namespace {

using plat::gui::Message;
using plat::gui::MessageType;
namespace button = plat::gui::button;
namespace shift = plat::gui::shift;

int32_t mkFlags(int buttons, int shiftMask) {
  int32_t flags = 0;
  if (buttons & button::Left) flags |= mk::LButton;
  if (buttons & button::Right) flags |= mk::RButton;
  if (buttons & button::Middle) flags |= mk::MButton;
  if (shiftMask & shift::Shift) flags |= mk::Shift;
  if (shiftMask & shift::Ctrl) flags |= mk::Control;
  return flags;
}

int buttonsOf(int32_t flags) {
  return ((flags & mk::LButton) ? button::Left : 0) | ((flags & mk::RButton) ? button::Right : 0) |
         ((flags & mk::MButton) ? button::Middle : 0);
}

// Alt is not among the mouse bits; it is kept from the message as it was.
int shiftOf(int32_t flags, int previous) {
  return ((flags & mk::Shift) ? shift::Shift : 0) | ((flags & mk::Control) ? shift::Ctrl : 0) | (previous & shift::Alt);
}

// Yields one button per message: if several bits are set, right wins over middle, and anything
// else counts as left.
int32_t buttonMessage(int pressed, bool down) {
  if (pressed & button::Right) return down ? wm::RButtonDown : wm::RButtonUp;
  if (pressed & button::Middle) return down ? wm::MButtonDown : wm::MButtonUp;
  return down ? wm::LButtonDown : wm::LButtonUp;
}

// Characters reach window procedures as code-page bytes, as in a
// single-byte program; others keep their code point.
int32_t charValue(const Message& m) {
  const std::string bytes = plat::text::toCp1252(m.text);
  // Going through unsigned char keeps bytes from 128 up positive where char is signed: the euro
  // sign, byte 0x80, gives 128 and not -128.
  return bytes.size() == 1 ? static_cast<unsigned char>(bytes[0]) : m.key;
}

}  // namespace

WindowMessage toWindowMessage(const Message& m) {
  switch (m.type) {
    case MessageType::MouseDown:
    case MessageType::MouseUp: {
      const bool down = m.type == MessageType::MouseDown;
      // On release, m.buttons names the button let go, so it picks the message number but is left
      // out of the held-button bits.
      return {buttonMessage(m.buttons, down), mkFlags(down ? m.buttons : 0, m.shift), makeLong(m.x, m.y)};
    }
    case MessageType::MouseMove:
      return {wm::MouseMove, mkFlags(m.buttons, m.shift), makeLong(m.x, m.y)};
    case MessageType::MouseWheel: {
      // The delta has to fit the signed high word: 40000 would come back as -25536, so it is held
      // at 32767.
      const int delta = std::clamp(m.wheelDelta, -32768, 32767);
      return {wm::MouseWheel, makeLong(mkFlags(m.buttons, m.shift), delta), makeLong(m.screenX, m.screenY)};
    }
    case MessageType::KeyDown:
      return {wm::KeyDown, m.key, 1};
    case MessageType::KeyUp:
      // Bits 30 and 31 mark a key that was down and is being released; the low word is a repeat
      // count of 1.
      return {wm::KeyUp, m.key, static_cast<int32_t>(0xC0000001u)};
    case MessageType::Char:
      return {wm::Char, charValue(m), 1};
    case MessageType::DropFiles:
      return {wm::DropFiles, 0, 0};
    case MessageType::Paint:
      return {wm::Paint, 0, 0};
    case MessageType::Timer:
      return {wm::Timer, static_cast<int32_t>(m.timerId), 0};
    case MessageType::Close:
      return {wm::Close, 0, 0};
    case MessageType::Activate:
      return {wm::Activate, 1, static_cast<int32_t>(m.param)};
    case MessageType::Deactivate:
      return {wm::Activate, 0, static_cast<int32_t>(m.param)};
    case MessageType::SetFocus:
      return {wm::SetFocus, static_cast<int32_t>(m.param), 0};
    case MessageType::KillFocus:
      return {wm::KillFocus, static_cast<int32_t>(m.param), 0};
    case MessageType::CaptureLost:
      return {wm::CaptureChanged, 0, static_cast<int32_t>(m.param)};
    case MessageType::Destroy:
      return {wm::Destroy, 0, 0};
    case MessageType::User:
      return {m.key, static_cast<int32_t>(m.param), static_cast<int32_t>(m.param >> 32)};
    case MessageType::DropText:
    case MessageType::None:
      break;
  }
  // Number 0 makes the hook filter pass the message on without asking the watcher.
  return {};
}

void applyWindowMessage(Message& m, const WindowMessage& values) {
  // Unchanged values must not be written back, as the packing loses detail: an x of 40000 would
  // return from its 16-bit half as -25536. Once any value differs, the fields carried by that
  // message are rewritten from the packed form.
  if (values == toWindowMessage(m)) return;
  const int32_t w = values.wParam;
  const int32_t l = values.lParam;
  switch (values.uMsg) {
    case wm::LButtonDown:
    case wm::RButtonDown:
    case wm::MButtonDown:
    case wm::LButtonUp:
    case wm::RButtonUp:
    case wm::MButtonUp: {
      const bool down =
          values.uMsg == wm::LButtonDown || values.uMsg == wm::RButtonDown || values.uMsg == wm::MButtonDown;
      m.type = down ? MessageType::MouseDown : MessageType::MouseUp;
      m.buttons = (values.uMsg == wm::RButtonDown || values.uMsg == wm::RButtonUp)   ? button::Right
                  : (values.uMsg == wm::MButtonDown || values.uMsg == wm::MButtonUp) ? button::Middle
                                                                                     : button::Left;
      m.shift = shiftOf(w, m.shift);
      m.x = loWordSigned(l);
      m.y = hiWordSigned(l);
      return;
    }
    case wm::MouseMove:
      m.type = MessageType::MouseMove;
      m.buttons = buttonsOf(w);
      m.shift = shiftOf(w, m.shift);
      m.x = loWordSigned(l);
      m.y = hiWordSigned(l);
      return;
    case wm::MouseWheel:
      m.type = MessageType::MouseWheel;
      m.wheelDelta = hiWordSigned(w);
      m.buttons = buttonsOf(loWordSigned(w));
      m.shift = shiftOf(loWordSigned(w), m.shift);
      m.screenX = loWordSigned(l);
      m.screenY = hiWordSigned(l);
      return;
    case wm::KeyDown:
    case wm::KeyUp:
      m.type = values.uMsg == wm::KeyDown ? MessageType::KeyDown : MessageType::KeyUp;
      m.key = w;
      return;
    case wm::Char:
      m.type = MessageType::Char;
      // Values 1 to 255 are code-page bytes, and the key becomes the decoded code point: 128 gives
      // the euro sign and key 8364. Larger values are taken as code points themselves; zero or
      // less leaves the text empty.
      if (w > 0 && w < 256) {
        m.text = plat::text::fromCp1252(std::string(1, static_cast<char>(w)));
        std::size_t pos = 0;
        m.key = static_cast<int>(plat::utf8::next(m.text, pos));
      } else {
        m.key = w;
        m.text = w > 0 ? plat::text::fromCharacters(std::u32string(1, static_cast<char32_t>(w))) : std::string();
      }
      return;
    case wm::Timer:
      m.type = MessageType::Timer;
      m.timerId = static_cast<uint32_t>(w);
      return;
    case wm::Activate:
      m.type = w != 0 ? MessageType::Activate : MessageType::Deactivate;
      m.param = l;
      return;
    case wm::DropFiles:
      m.type = MessageType::DropFiles;
      return;
    case wm::Paint:
      m.type = MessageType::Paint;
      return;
    case wm::Close:
      m.type = MessageType::Close;
      return;
    case wm::SetFocus:
    case wm::KillFocus:
      m.type = values.uMsg == wm::SetFocus ? MessageType::SetFocus : MessageType::KillFocus;
      m.param = w;
      return;
    case wm::CaptureChanged:
      m.type = MessageType::CaptureLost;
      m.param = l;
      return;
    case wm::Destroy:
      m.type = MessageType::Destroy;
      return;
    default:
      m.type = MessageType::User;
      m.key = values.uMsg;
      // The cast to unsigned stops a negative wParam from filling the upper half with ones: w = -1
      // and l = 2 give 0x00000002FFFFFFFF, which toWindowMessage splits back into -1 and 2.
      m.param = static_cast<int64_t>(static_cast<uint32_t>(w)) | (static_cast<int64_t>(l) << 32);
      return;
  }
}
