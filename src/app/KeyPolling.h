#pragma once
// Held keys and mouse buttons read straight from the key-state table, outside
// the window messages, by short key names ("->", "Esc", "MausLinks", "7").
// Neither member keeps state of its own; the pressed-since bit of a key is
// shared by every caller that asks about it.
#include <string_view>

class KeyPolling {
 public:
  // True while the key named is down, or when it was pressed since the last
  // question about it. A digit also answers for its numeric-pad key. An
  // unknown or empty name is false and asks about no key.
  static bool IsKeyDown(std::string_view keyName);
  // Asks once about the keys the program polls, so that presses made before
  // this call are forgotten by the next question.
  static void RefreshKeys();
};
