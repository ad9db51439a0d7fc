/*
 * Turns key names into virtual-key numbers and folds left and right modifiers into one key.
 * fromName() tries a single letter or digit, then an F key, then the name table, and a plain
 * number last, so this order settles what ambiguous text means.
 */
#include "platform/gui/VirtualKeys.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

#include "platform/text/Text.h"

namespace plat::gui::vk {
namespace {

struct NamedKey {
  std::string_view name;
  int key;
};

// Names must be in upper case, as fromName() compares them with upper-cased text.
constexpr std::array<NamedKey, 27> kNames{{
    {"RETURN", Return},   {"ENTER", Return},    {"ESCAPE", Escape},  {"ESC", Escape},      {"SPACE", Space},
    {"SHIFT", Shift},     {"CONTROL", Control}, {"CTRL", Control},   {"MENU", Menu},       {"ALT", Menu},
    {"LEFT", Left},       {"RIGHT", Right},     {"UP", Up},          {"DOWN", Down},       {"DELETE", Delete},
    {"INSERT", Insert},   {"HOME", Home},       {"END", End},        {"PRIOR", Prior},     {"NEXT", Next},
    {"TAB", Tab},         {"BACK", Back},       {"BACKSPACE", Back}, {"LBUTTON", LButton}, {"RBUTTON", RButton},
    {"MBUTTON", MButton}, {"PAUSE", Pause},
}};

std::optional<int> number(std::string_view s) {
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  // Accepts 1 to 255; the whole text must be used up.
  if (ec != std::errc() || end != s.data() + s.size() || value <= 0 || value >= Count) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> fromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::string u = plat::text::toUpper(name);
  if (u.rfind("VK_", 0) == 0) u.erase(0, 3);
  // Letters and digits are their own key numbers, so "5" is the digit key 0x35, while "0x05" is
  // key number 5.
  if (u.size() == 1) {
    const char c = u[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return int(c);
  }
  if (u.size() >= 2 && u.size() <= 3 && u[0] == 'F' && std::isdigit(static_cast<unsigned char>(u[1]))) {
    const int n = std::stoi(u.substr(1));
    // Comparing the number written back refuses "F05" and "F1A", which stoi reads as 5 and 1. F12
    // is 0x70 + 11 = 0x7B.
    if (n >= 1 && n <= 12 && std::to_string(n) == u.substr(1)) return F1 + n - 1;
    return std::nullopt;
  }
  for (const auto& k : kNames)
    if (k.name == u) return k.key;
  // number() gets the name as written, so "VK_13" is refused.
  if (std::isdigit(static_cast<unsigned char>(u[0]))) return number(name);
  return std::nullopt;
}

int generic(int key) {
  switch (key) {
    case LShift:
    case RShift:
      return Shift;
    case LControl:
    case RControl:
      return Control;
    case LMenu:
    case RMenu:
      return Menu;
    default:
      return key;
  }
}

}  // namespace plat::gui::vk
