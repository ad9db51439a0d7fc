#pragma once
// Feature controller of the dialog scene ("DIALOGBOX") and its answer routing:
// the members the rest of the program calls and the public state it reads.
// Until its feature is built it handles nothing.
#include <cstdint>
#include <string>

#include "app/AppContext.h"

class qb_Message : public ControllerBase {
 public:
  explicit qb_Message(AppContext& app) : ControllerBase(app) {}
  void FirstInit() override;

  // Shows the dialog scene on top and returns at once; the answer arrives
  // through the answer member that answerTo names.
  virtual void ShowMessage(const std::string& title, const std::string& text, const std::string& button1,
                           const std::string& button2, const std::string& label, const std::string& checkBoxLabel,
                           bool checkBoxState) {
    (void)title, (void)text, (void)button1, (void)button2, (void)label, (void)checkBoxLabel, (void)checkBoxState;
  }

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t BUTTON1_I = 0, BUTTON2_I = 0, BUTTON3_I = 0;
  int32_t answerTo = -1;  // answer code of the shown or next dialog; -1 calls no answer member
  bool escMessage = false;
  bool isEditing = false;
  bool messageInUse = false;
};
