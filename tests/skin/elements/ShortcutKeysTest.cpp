/*
 * Checks with one table how a key string is turned into a key code and a mask of modifiers,
 * ignoring case and giving code 0 for names it does not know.
 */
#include "skin/elements/ShortcutKeys.h"

#include <gtest/gtest.h>

using skin::parseShortcutKeyString;
using skin::ShortcutKey;

TEST(ShortcutKeys, KeyStringTable) {
  struct Case {
    const char* keystring;
    ShortcutKey expected;
  };
  // The mask adds Shift 1, Control 2 and Alt 4, so all three give 7. F-keys count up from 112: F5
  // is 116 and F16, the last, 127.
  const Case cases[] = {
      {"A", {65, 0}},
      {"a", {65, 0}},
      {"z", {90, 0}},
      {"7", {55, 0}},
      {"f5", {116, 0}},
      {"F16", {127, 0}},
      {"F17", {0, 0}},  // beyond the vocabulary
      {"F0", {0, 0}},
      {"Numpad0", {96, 0}},
      {"NUMPAD9", {105, 0}},
      {"LButton", {1, 0}},
      {"rbutton", {2, 0}},
      {"Space", {32, 0}},
      {"Numlock", {144, 0}},
      {"Divide", {111, 0}},
      {"Shift", {16, 0}},  // the Shift key itself
      {"F5+Control Shift", {116, 3}},
      {"F5+shift,control,alt", {116, 7}},
      {"Return+ALT", {13, 4}},
      {"Delete+Ctrl", {46, 0}},  // only the whole word counts
      {"+Shift", {0, 1}},        // empty key name: never fires
      {" A", {0, 0}},            // nothing is trimmed
      {"", {0, 0}},
      {"Escape+", {27, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseShortcutKeyString(c.keystring), c.expected) << c.keystring;
}
