#pragma once
// Controller of the dialog scene "DIALOGBOX": one modal dialog laid over
// whatever screen is up, through which the features ask a question, show a
// notice, show a note while they work (closed by Esc or by the asker), or ask
// for a name. An asker hands over the whole question, with who is told the
// answer, and returns to the main loop; a button press closes the dialog
// first and then tells the question's answer the button, with the entered
// name or the check-box state.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"
#include "skin/engine/SkinEngineFacade.h"

// messageInUse, true while the dialog scene is shown, comes with the scene
// organizer's view of this controller: the organizer sets and clears it.
class qb_Message : public ControllerOf<skin::scenes::MessageController> {
 public:
  explicit qb_Message(AppContext& app) : ControllerOf(app) {}

  void FirstInit() override;
  // The skin shows every part at first, so the first dialog hides what it does not use.
  void SecondInit() override;
  // 1 for the ten "DB_" elements, 0 for any other; only the element index is looked at.
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;

  void Ask(Question question) override;
  void AskNameAgain(const std::string& textKey, const std::string& typed) override;
  void ShowEscMessage(const std::string& Titel, const std::string& label2) override;
  void ShowNotice(const std::string& textKey, const std::string& detail = {}) override;
  void AskBeforeLosing(const std::string& textKey, const std::string& kind, std::function<void()> goOn) override;

  // Once the dialog has closed: the next notice of those that came while
  // one was up, if any.
  void showNextNotice() override;
  void answerPushed(int32_t button) override;

  // What the answer is told: the name the field shows, the check-box state.
  const std::string& enteredText() const { return editText; }
  bool checkBoxState() const { return checkState; }

 private:
  void askName(Question question);
  void ShowDialogParts(bool showEdit, bool showLabel1, bool showButton2, bool showCheck, bool showButton1,
                       bool showButton3);
  void FillEditDialog(const std::string& Titel, const std::string& label2, const std::string& edit,
                      const std::string& button1, const std::string& label1, const std::string& button2,
                      const std::string& button3);
  void FillMessageDialog(const std::string& Titel, const std::string& label2, const std::string& button1,
                         const std::string& label1, const std::string& button2, const std::string& checkLabel,
                         bool CheckStatus);
  void giveTextRoom(bool partsBelow);
  void showSequence(bool holdsScenes = true);
  void closeDialog();
  void answer(int32_t button);

  SkinEngineFacade& master() { return app_.skinEngine(); }
  void setText(int32_t index, const std::string& text);
  void setVisible(int32_t index, bool visible);
  // Shows or hides a part when its visibility differs from the request.
  void showPart(bool requested, bool& shown, int32_t index);
  void setEditField(const std::string& text);
  int32_t dialogSceneIndex();

  // Notices (one button, answered by no one) that came while another notice
  // was up: one action may have several to tell, and each is shown in turn.
  std::deque<Question> pendingNotices_;
  bool noticeShown_ = false;
  bool holdsScenes_ = false;  // the dialog shown last made its scene modal
  int32_t textRoom_ = 0;      // what the text was last given

  // The last name question, for asking again.
  Question lastName_;

  std::string editText;
  bool checkState = false;
  bool editShown = false, label1Shown = false, button1Shown = false, button2Shown = false, button3Shown = false,
       checkShown = false;
  int32_t CHECKBOX_I = 0, BACKGROUND_I = 0, LABEL1_I = 0, LABEL2_I = 0, LABEL3_I = 0, TEXTEDIT_I = 0, TITLEMOVER_I = 0;
};
