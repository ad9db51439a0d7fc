#include "app/KeyPolling.h"

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/gui/Gui.h"
#include "platform/text/Text.h"

namespace {

constexpr int kNone = 0;

struct KeyName {
  std::string_view name;
  int mainKey;  // virtual-key code, kNone for none
  int padKey;   // numeric-pad virtual-key code, kNone for none
};

// "/", "*", "-" and "+" name only the numeric-pad keys; the digits name both rows.
constexpr std::array<KeyName, 36> kKeyNames{{
    {"1", 49, 97},        {"2", 50, 98},      {"3", 51, 99},        {"4", 52, 100},         {"5", 53, 101},
    {"6", 54, 102},       {"7", 55, 103},     {"8", 56, 104},       {"9", 57, 105},         {"0", 48, 96},
    {"E", 69, kNone},     {"D", 68, kNone},   {"C", 67, kNone},     {"R", 82, kNone},       {"F", 70, kNone},
    {"V", 86, kNone},     {"F1", 112, kNone}, {"F2", 113, kNone},   {"F3", 114, kNone},     {"F4", 115, kNone},
    {"F5", 116, kNone},   {"F6", 117, kNone}, {"F7", 118, kNone},   {"F8", 119, kNone},     {"F9", 120, kNone},
    {"/", kNone, 111},    {"*", kNone, 106},  {"-", kNone, 109},    {"+", kNone, 107},      {"->", 39, kNone},
    {"<-", 37, kNone},    {"Esc", 27, kNone}, {"Space", 32, kNone}, {"Control", 17, kNone}, {"MausLinks", 1, kNone},
    {"Shift", 16, kNone},
}};

// The keys whose early presses a scene switch forgets; the letters, "F1",
// the mouse button and the pad operators are left alone.
constexpr std::array<std::string_view, 24> kRefreshList{"F2", "F3", "F4", "F5", "F6",  "F7",    "F8",      "F9",
                                                        "1",  "2",  "3",  "4",  "5",   "6",     "7",       "8",
                                                        "9",  "0",  "->", "<-", "Esc", "Space", "Control", "Shift"};

int16_t query(int virtualKey) {
  if (virtualKey == kNone || !plat::gui::running()) return 0;
  return plat::gui::ws().getAsyncKeyState(virtualKey);
}

bool downOrPressed(int16_t state) { return state < 0 || state == 1; }

const KeyName* rowOf(std::string_view keyName) {
  // The program's own calls spell a name as the table does, several times a
  // pass: looked for as it stands first. No two names differ in case only.
  static const auto exact = [] {
    std::unordered_map<std::string_view, const KeyName*> rows;
    for (const KeyName& row : kKeyNames) rows.emplace(row.name, &row);
    return rows;
  }();
  if (const auto found = exact.find(keyName); found != exact.end()) return found->second;
  for (const KeyName& row : kKeyNames)
    if (plat::text::equalsNoCase(row.name, keyName)) return &row;
  return nullptr;
}

}  // namespace

bool KeyPolling::IsKeyDown(std::string_view keyName) {
  const KeyName* row = rowOf(keyName);
  if (row == nullptr) return false;
  const int16_t pad = query(row->padKey);
  const int16_t main = query(row->mainKey);
  return downOrPressed(pad) || downOrPressed(main);
}

void KeyPolling::RefreshKeys() {
  for (std::string_view name : kRefreshList) IsKeyDown(name);
}
