/*
 * Turns a shortcut string into a key code and a modifier mask. parseShortcutKeyString splits at
 * the first plus sign and gives the left part to virtualKeyOfName, which tries the name table,
 * then single letters and digits, then the numbered runs through numberedKey. Zero means no match
 * throughout, which works because no key in the vocabulary has that code.
 */
#include "skin/elements/ShortcutKeys.h"

#include <string>

#include "platform/text/Text.h"

namespace skin {
namespace {

struct NamedKey {
  std::string_view name;
  int32_t code;
};

// The named keys; letters, digits, number-pad digits and F1..F16 are runs.
constexpr NamedKey kNamedKeys[] = {
    {"LButton", 1},   {"RButton", 2},    {"Cancel", 3},    {"MButton", 4},     {"Back", 8},       {"Tab", 9},
    {"Clear", 12},    {"Return", 13},    {"Shift", 16},    {"Control", 17},    {"Menu", 18},      {"Pause", 19},
    {"Capital", 20},  {"Escape", 27},    {"Space", 32},    {"PageUp", 33},     {"PageDown", 34},  {"End", 35},
    {"Home", 36},     {"Left", 37},      {"Up", 38},       {"Right", 39},      {"Down", 40},      {"Select", 41},
    {"Print", 42},    {"Execute", 43},   {"Snapshot", 44}, {"Insert", 45},     {"Delete", 46},    {"Help", 47},
    {"Numlock", 144}, {"Multiply", 106}, {"Add", 107},     {"Separator", 108}, {"Subtract", 109}, {"Decimal", 110},
    {"Divide", 111},
};

// "Numpad0".."Numpad9" and "F1".."F16".
int32_t numberedKey(std::string_view name, std::string_view prefix, int first, int last, int32_t base) {
  if (!plat::text::startsWithNoCase(name, prefix)) return 0;
  const std::string_view digits = name.substr(prefix.size());
  // A leading zero is refused unless it is the whole number, so Numpad0 passes and F01 does not;
  // the limit of two digits also keeps n from overflowing.
  if (digits.empty() || digits.size() > 2 || (digits.front() == '0' && digits.size() > 1)) return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  // F12 gives 112 + (12 - 1) = 123, while F17 is out of range and gives 0.
  return n >= first && n <= last ? base + (n - first) : 0;
}

}  // namespace

int32_t virtualKeyOfName(std::string_view name) {
  if (name.empty()) return 0;
  for (const auto& k : kNamedKeys)
    if (plat::text::equalsNoCase(name, k.name)) return k.code;
  if (name.size() == 1) {
    const char c = name.front();
    if (c >= 'a' && c <= 'z') return 65 + (c - 'a');
    if (c >= 'A' && c <= 'Z') return 65 + (c - 'A');
    if (c >= '0' && c <= '9') return 48 + (c - '0');
    return 0;
  }
  if (int32_t code = numberedKey(name, "Numpad", 0, 9, 96)) return code;
  return numberedKey(name, "F", 1, 16, 112);
}

ShortcutKey parseShortcutKeyString(std::string_view keystring) {
  ShortcutKey key;
  const std::size_t plus = keystring.find('+');
  // With no plus sign the count is npos and substr takes the whole string.
  key.code = virtualKeyOfName(keystring.substr(0, plus));
  if (plus == std::string_view::npos) return key;
  const std::string_view modifiers = keystring.substr(plus + 1);
  // Each word is tested once, so a repeated one cannot add its bit twice: "a+Shift Control Shift"
  // gives code 65 and mask 3.
  if (plat::text::findNoCase(modifiers, "Shift") != std::string::npos) key.mask += 1;
  if (plat::text::findNoCase(modifiers, "Control") != std::string::npos) key.mask += 2;
  if (plat::text::findNoCase(modifiers, "ALT") != std::string::npos) key.mask += 4;
  return key;
}

}  // namespace skin
