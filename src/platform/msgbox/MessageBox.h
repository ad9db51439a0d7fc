#pragma once
// The system message box: a small top-level window centred on the screen
// with a title, the text and one or two buttons, shown modally until a button
// is pressed. Enter presses the first button, Esc the last; a quit request
// closes it without an answer.
#include <string>
#include <string_view>

namespace plat::msgbox {

enum class Buttons { Ok, YesNo };
enum class Answer { None, Ok, Yes, No };

Answer show(std::string_view text, std::string_view title, Buttons buttons);

// What the last box showed (for whoever checks the program from outside).
struct Shown {
  std::string text;
  std::string title;
  int count = 0;  // boxes shown so far in this process
};
const Shown& lastShown();

// Forgets the box shown last: a fresh start (tests).
void reset();

}  // namespace plat::msgbox
