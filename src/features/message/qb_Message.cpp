#include "features/message/qb_Message.h"

#include <algorithm>
#include <array>
#include <utility>

#include "control/KeptWork.h"
#include "engine/ProgramServices.h"
#include "foundation/Guarded.h"
#include "foundation/MessagesShown.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"

namespace {

constexpr const char* kDialogScene = "DIALOGBOX";

}  // namespace

void qb_Message::FirstInit() {
  resolve({
      {"DB_BUTTON1", &BUTTON1_I},
      {"DB_BUTTON2", &BUTTON2_I},
      {"DB_BUTTON3", &BUTTON3_I},
      {"DB_CHECKBOX", &CHECKBOX_I},
      {"DB_BACKGROUND", &BACKGROUND_I},
      {"DB_LABEL1", &LABEL1_I},
      {"DB_LABEL2", &LABEL2_I},
      {"DB_LABEL3", &LABEL3_I},
      {"DB_TEXTEDIT", &TEXTEDIT_I},
      {"DB_TITLEMOVER", &TITLEMOVER_I},
  });
}

void qb_Message::SecondInit() {
  editShown = label1Shown = button1Shown = button2Shown = button3Shown = checkShown = true;
}

// ---- element steps, each guarded: a part the skin lacks is left out

void qb_Message::setText(int32_t index, const std::string& text) {
  guarded([&] {
    master().SetText(index, text, "", "");
    master().RefreshElement(index);
  });
}

void qb_Message::setVisible(int32_t index, bool visible) {
  guarded([&] { master().SetElementVisible(index, visible); });
}

void qb_Message::showPart(bool requested, bool& shown, int32_t index) {
  if (requested == shown) return;
  setVisible(index, requested);
  shown = requested;
}

void qb_Message::setEditField(const std::string& text) {
  guarded([&] { master().TextEdit_SetTextSilent(TEXTEDIT_I, text); });
}

int32_t qb_Message::dialogSceneIndex() { return app_.organizer().GetSceneIndex(kDialogScene); }

// ---- composing the dialog

// A text with no part shown beneath it (a notice naming long paths) may
// take the room down to the buttons, as far from them as the skin keeps it
// from the part below.
void qb_Message::giveTextRoom(bool partsBelow) {
  int32_t room = 0;
  if (!partsBelow)
    guarded([&] {
      const int32_t top = master().GetElemetTop(LABEL2_I);
      const int32_t gap = master().GetElemetTop(LABEL1_I) - top - master().GetElemetHeight(LABEL2_I);
      room = std::max(0, master().GetElemetTop(BUTTON1_I) - gap - top);
    });
  if (room == textRoom_) return;
  textRoom_ = room;
  guarded([&] { master().SetTextRoom(LABEL2_I, room); });
}

void qb_Message::ShowDialogParts(bool showEdit, bool showLabel1, bool showButton2, bool showCheck, bool showButton1,
                                 bool showButton3) {
  // First, so that the parts shown paint over the room a text gives up.
  giveTextRoom(showEdit || showLabel1 || showCheck);
  if (showEdit && !editShown) {
    // The text field and the check box share their place.
    if (checkShown) {
      setVisible(CHECKBOX_I, false);
      setVisible(LABEL3_I, false);
      checkShown = false;
    }
    setVisible(TEXTEDIT_I, true);
    editShown = true;
  } else if (!showEdit && editShown) {
    setVisible(TEXTEDIT_I, false);
    editShown = false;
  }
  showPart(showLabel1, label1Shown, LABEL1_I);
  showPart(showButton1, button1Shown, BUTTON1_I);
  showPart(showButton2, button2Shown, BUTTON2_I);
  showPart(showButton3, button3Shown, BUTTON3_I);
  if (showCheck != checkShown) {
    setVisible(CHECKBOX_I, showCheck);
    setVisible(LABEL3_I, showCheck);
    checkShown = showCheck;
  }
}

void qb_Message::Ask(Question question) {
  if (question.name) return askName(std::move(question));
  const bool notice = question.isNotice();
  const bool holdsScenes = !std::exchange(nextLeavesScenesFree, false) || !notice;
  noteMessageShown();
  if (notice && noticeShown_ && messageInUse) {
    pendingNotices_.push_back(std::move(question));
    return;
  }
  noticeShown_ = notice;
  checkState = question.checked;
  question_ = std::move(question);
  const Question& q = question_;
  const bool withLabel1 = !q.label.empty(), withButton2 = !q.button2.empty(), withCheck = !q.checkLabel.empty();
  ShowDialogParts(false, withLabel1, withButton2, withCheck, true, false);
  FillMessageDialog(q.title, q.text, q.button1, q.label, withButton2 ? q.button2 : std::string(),
                    withCheck ? q.checkLabel : std::string(), withCheck && q.checked);
  showSequence(holdsScenes);
}

void qb_Message::FillMessageDialog(const std::string& Titel, const std::string& label2, const std::string& button1,
                                   const std::string& label1, const std::string& button2, const std::string& checkLabel,
                                   bool CheckStatus) {
  setText(TITLEMOVER_I, Titel);
  setText(BUTTON1_I, button1);
  setText(LABEL1_I, label1);
  // After the hidden label, whose picture would cover the room a long text takes.
  setText(LABEL2_I, label2);
  if (!button2.empty()) setText(BUTTON2_I, button2);
  if (checkLabel.empty()) return;
  setText(LABEL3_I, checkLabel);
  guarded([&] { master().SetButtonStateSilent(CHECKBOX_I, CheckStatus ? "active" : "passive", true); });
}

void qb_Message::askName(Question question) {
  lastName_ = question;
  isEditing = true;
  noticeShown_ = false;
  question_ = std::move(question);
  const Question& q = question_;
  ShowDialogParts(true, !q.label.empty(), !q.button2.empty() || !q.button3.empty(), false, true, !q.button3.empty());
  FillEditDialog(q.title, q.text, *q.name, q.button1, q.label, q.button2, q.button3);
  showSequence();
}

void qb_Message::AskNameAgain(const std::string& textKey, const std::string& typed) {
  noteMessageShown();
  Question q = lastName_;
  q.text = textKey;
  guarded([&] { q.text = master().GetKonstante(textKey); });
  q.name = typed;
  Ask(std::move(q));
}

void qb_Message::FillEditDialog(const std::string& Titel, const std::string& label2, const std::string& edit,
                                const std::string& button1, const std::string& label1, const std::string& button2,
                                const std::string& button3) {
  setText(TITLEMOVER_I, Titel);
  setText(LABEL2_I, label2);
  // The answer gets what the field shows, and an empty field rather than an
  // earlier dialog's name. The proposal shows as the file or sample will be
  // named: in capitals it would name one that never comes to be.
  editText = edit;
  setEditField(editText);
  setText(BUTTON1_I, button1);
  setText(LABEL1_I, label1);
  if (!button2.empty()) setText(BUTTON2_I, button2);
  if (!button3.empty()) setText(BUTTON3_I, button3);
}

void qb_Message::ShowEscMessage(const std::string& Titel, const std::string& label2) {
  // Answered by no one: the asker or Esc closes it.
  question_ = Question::notice(Titel, label2, {});
  ShowDialogParts(false, false, false, false, false, false);
  setText(TITLEMOVER_I, Titel);
  setText(LABEL2_I, label2);
  escMessage = true;
  noticeShown_ = false;
  showSequence();
}

void qb_Message::ShowNotice(const std::string& textKey, const std::string& detail) {
  guarded([&] {
    const std::string text = master().GetKonstante(textKey) + (detail.empty() ? std::string() : "\r\n" + detail);
    Ask(Question::notice(master().GetKonstante("M_TITLE"), text, master().GetKonstante("M_OK")));
  });
}

void qb_Message::AskBeforeLosing(const std::string& textKey, const std::string& kind, std::function<void()> goOn) {
  std::string title = "M_TITLE", text = textKey, yes = "M_YES", no = "M_NO";
  guarded([&] {
    title = master().GetKonstante("M_TITLE");
    // Worded as the end's discard question words it for the same work.
    text = master().GetKonstante(textKey) + "\r\n" + master().GetKonstante("M_KILLWORK");
    yes = master().GetKonstante("M_YES");
    no = master().GetKonstante("M_NO");
  });
  Question q;
  q.title = std::move(title);
  q.text = std::move(text);
  q.button1 = std::move(yes);
  q.button2 = std::move(no);
  q.esc = 2;
  q.answer = [kind, goOn = std::move(goOn)](const QuestionAnswer& a) {
    if (a.button != 1) return;
    keptwork::word(kind);
    if (goOn) goOn();
  };
  Ask(std::move(q));
}

void qb_Message::showSequence(bool holdsScenes) {
  // Shown over a dialog that holds the scenes, it holds them too.
  holdsScenes = holdsScenes || (messageInUse && holdsScenes_);
  holdsScenes_ = holdsScenes;
  guarded([&] { app_.organizer().SceneSwitch(-1, {}, true); });
  const int32_t scene = dialogSceneIndex();
  guarded([&] { master().Scene_SetFreeSceneOnTop(scene); });
  if (holdsScenes) guarded([&] { master().Scene_SetSceneModal(scene); });
  guarded([&] { master().UniversalBefehl("UB_SetFocus", {skin::Variant(scene)}); });
  // A name dialog is there to be typed into: its field takes the keyboard
  // with the proposal selected, so typing replaces it.
  if (editShown) guarded([&] { master().TextEdit_TakeKeyboard(TEXTEDIT_I); });
  guarded([&] { app_.services->foundation.toolBox.ZeigeZeiger(); });
}

// ---- answers

int32_t qb_Message::TakeCommand(const std::string&, const std::string&, const std::string&, int32_t elementIndex,
                                const std::string&) {
  if (elementIndex <= 0) return 0;
  const std::array<int32_t, 3> buttons{BUTTON1_I, BUTTON2_I, BUTTON3_I};
  for (std::size_t n = 0; n < buttons.size(); ++n)
    if (elementIndex == buttons[n]) {
      answer(static_cast<int32_t>(n) + 1);
      return 1;
    }
  if (elementIndex == CHECKBOX_I) {
    checkState = plat::text::equalsNoCase(master().GetButtonState(CHECKBOX_I), "active");
    return 1;
  }
  if (elementIndex == TEXTEDIT_I) {
    guarded([&] { editText = master().TextEdit_GetText(TEXTEDIT_I); });
    return 1;
  }
  for (int32_t passive : {BACKGROUND_I, LABEL1_I, LABEL2_I, LABEL3_I, TITLEMOVER_I})
    if (elementIndex == passive) return 1;
  return 0;
}

void qb_Message::closeDialog() {
  guarded([&] { app_.organizer().SceneSwitch(-1, {}, false); });
  guarded([&] { master().Scene_ResetSceneModal(); });
  guarded([&] { master().UniversalBefehl("UB_UpdateWindow", {}); });
}

void qb_Message::answerPushed(int32_t button) {
  const std::array<int32_t, 3> buttons{BUTTON1_I, BUTTON2_I, BUTTON3_I};
  if (button < 1 || button > 3 || buttons[std::size_t(button - 1)] <= 0) return;
  guarded([&] { master().ShowButtonPushed(buttons[std::size_t(button - 1)]); });
  answer(button);
}

void qb_Message::answer(int32_t button) {
  const std::array<int32_t, 3> buttons{BUTTON1_I, BUTTON2_I, BUTTON3_I};
  guarded([&] { master().SetButtonStateSilent(buttons[static_cast<std::size_t>(button - 1)], "passive", true); });
  // Closed before the answer runs, so an answer may show the next dialog at once.
  closeDialog();
  // A copy: the answer may ask the next question, which takes this one's place.
  if (const auto told = question_.answer) guarded([&] { told({button, editText, checkState}); });
  isEditing = false;
  showNextNotice();
}

// After the dialog closed, unless an answer showed the next one itself.
void qb_Message::showNextNotice() {
  if (messageInUse) return;
  noticeShown_ = false;
  if (pendingNotices_.empty()) return;
  Question next = std::move(pendingNotices_.front());
  pendingNotices_.pop_front();
  Ask(std::move(next));
}
