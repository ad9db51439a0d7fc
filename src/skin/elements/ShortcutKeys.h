#pragma once
// Shortcut key strings of the skin: a key name, optionally followed by "+"
// and a modifier part in which the words "Shift" (1), "Control" (2) and "ALT"
// (4) are looked for anywhere, without case. Key names are compared without
// case; nothing is trimmed.
#include <cstdint>
#include <string_view>

namespace skin {

struct ShortcutKey {
  int32_t code = 0;  // Windows virtual-key code; 0 for an empty or unknown name
  int32_t mask = 0;  // 1 Shift, 2 Control, 4 Alt
  friend bool operator==(const ShortcutKey&, const ShortcutKey&) = default;
};

// The virtual-key code of a key name; 0 when the name is not in the vocabulary.
int32_t virtualKeyOfName(std::string_view name);

ShortcutKey parseShortcutKeyString(std::string_view keystring);

}  // namespace skin
