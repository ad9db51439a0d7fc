#pragma once
// A question the dialog scene asks: what it shows, which of its buttons
// Enter (and Space) and Esc press, and who is told which button the person
// pressed. The asker hands the whole question over and returns to the main
// loop; the answer comes later, once the dialog has closed, so an answer may
// ask the next question at once.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

// What the person answered: the button pressed (1 to 3), the name the field
// shows (a name question's), the check box's state.
struct QuestionAnswer {
  int32_t button = 0;
  std::string text;
  bool checked = false;
};

struct Question {
  std::string title, text;
  // The buttons from the left; an empty text leaves the button out. The first
  // is always shown; a third only beside a name field.
  std::string button1, button2, button3;
  std::string label;  // a line beneath the text; "" none
  // A check box with this label and state; an empty label shows none.
  std::string checkLabel;
  bool checked = false;
  // A name field standing with this proposal: the question asks for a name.
  std::optional<std::string> name;
  // The button Enter (and Space) presses, and the one Esc presses; 0 closes
  // the dialog without an answer.
  int32_t enter = 1;
  int32_t esc = 0;
  // Told of every button pressed; without it a button only closes the dialog.
  std::function<void(const QuestionAnswer&)> answer;

  // One OK button and no answer: Enter and Esc close it.
  static Question notice(std::string title, std::string text, std::string ok) {
    Question q;
    q.title = std::move(title);
    q.text = std::move(text);
    q.button1 = std::move(ok);
    q.enter = 0;
    return q;
  }
  // A notice, which the dialog shows after the one up rather than over it.
  bool isNotice() const { return button2.empty() && label.empty() && checkLabel.empty() && !name && !answer; }
};
