// The dialog scene on the demo skin: what a question composes, and the
// answer each button tells, with the dialog closed before the answer runs.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppSkinFixture.h"
#include "skin/elements/MCText.h"
#include "skin/elements/windows/MCWindowMover.h"
#include "features/message/qb_Message.h"

namespace {

// Runs the message object against the real elements of the skin: a test asks a question, presses a
// button and compares what the answer wrote to log. Ask and the closing of the dialog go through
// the organizer, whose slot is played here by a callback that switches the scenes, so
// organizer.log shows each opening and closing in order. Buttons are pressed either directly by
// index or by a mouse click at their place in the dialog scene.
class MessageDialogTest : public apptest::AppSkinFixture {
 protected:
  // A skip or fatal failure in the base SetUp does not end this function by itself, hence the
  // check before master is touched. The scene indexes and the slot callback are set before the two
  // init steps, which run in this order.
  void SetUp() override {
    AppSkinFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    add("qb_Message", message);
    mainScene = master->GetSceneIndex("MAIN");
    dialogScene = master->GetSceneIndex("DIALOGBOX");
    master->SetScene(mainScene);
    // The organizer's dialog slot: the dialog scene over the current screen.
    onDialogSlot = [this](bool show) {
      message.messageInUse = show;
      master->SetScene(mainScene, show ? dialogScene : 0);
      if (show) master->Scene_ResetScenePos(dialogScene);
    };
    message.FirstInit();
    message.SecondInit();
  }
  // An element that reports no status at all counts as not visible.
  bool visible(const std::string& name) {
    const std::optional<int32_t> s = master->element(index(name))->BStatus();
    return s && *s != 4;  // 4: invisible
  }
  // The title bar is the window mover; its text is its picture's.
  std::string titleText() {
    // Each missing link, from the mover to its picture's text, ends in "?", so a skin without the
    // title fails the comparison instead of crashing the test.
    auto* mover = dynamic_cast<MCWindowMover*>(master->element(index("DB_TITLEMOVER")));
    MCBitmap* picture = mover != nullptr ? mover->picture(0) : nullptr;
    return picture != nullptr && picture->Text() != nullptr ? picture->Text()->TText() : "?";
  }
  bool dialogShown() { return master->Display.ShownScenes.contains(dialogScene); }
  // Takes 1 to 3 only, as the number indexes the array directly. It skips the mouse, so the
  // button's position and visibility play no part in this helper.
  void press(int32_t button) {
    const int32_t indexes[] = {message.BUTTON1_I, message.BUTTON2_I, message.BUTTON3_I};
    master->PushButton(indexes[button - 1]);
  }
  // A real click in the middle of an element of the dialog scene.
  void click(const std::string& name) {
    ElementControl* e = master->element(index(name));
    const int32_t x = e->BLeft + e->BWidth / 2, y = e->BTop + e->BHeight / 2;
    // Press and release go to the same point, in coordinates of the dialog scene, to make up one
    // complete click.
    master->mausDown(1, 0, x, y, "DIALOGBOX", dialogScene);
    master->MausUp(1, 0, x, y, "DIALOGBOX", dialogScene);
  }
  // A question whose answer is written down as "who button [text] [checked]".
  Question question(const std::string& who, const std::string& button1, const std::string& button2 = {}) {
    Question q;
    q.title = "Quelbo";
    q.text = who + "?";
    q.button1 = button1;
    q.button2 = button2;
    // The name is captured by value because the answer runs long after this function has returned.
    // Empty parts leave no trace: button 1 with no text and no check gives "Name 1", without a
    // trailing blank.
    q.answer = [this, who](const QuestionAnswer& a) {
      log.push_back(who + " " + std::to_string(a.button) + (a.text.empty() ? "" : " " + a.text) +
                    (a.checked ? " checked" : ""));
    };
    return q;
  }
  // Setting the name is what makes this a name question, with an edit field whose content comes
  // back as the answer's text. An empty caption stands for a button that is not wanted.
  Question nameQuestion(const std::string& who, const std::string& proposed, const std::string& button2,
                        const std::string& button3 = {}) {
    Question q = question(who, "OK", button2);
    q.name = proposed;
    q.button3 = button3;
    return q;
  }

  std::vector<std::string> log;
  qb_Message message{app};
  int32_t mainScene = 0, dialogScene = 0;
};

TEST_F(MessageDialogTest, AQuestionShowsTheDialogSceneModallyOverTheScreen) {
  Question q = question("End", "Yes", "No");
  q.text = "End the program?";
  message.Ask(q);
  EXPECT_EQ(organizer.log, std::vector<std::string>{"SceneSwitch -1 none true"});
  EXPECT_TRUE(dialogShown());
  EXPECT_TRUE(message.messageInUse);
  EXPECT_TRUE(app.state.DialogModalFlag);
  EXPECT_TRUE(master->sceneWindow(mainScene)->ichDarfNichtSenden) << "the screen below sends no commands";
  // The dialog scene has to stay free to send, or its own buttons could not answer.
  EXPECT_FALSE(master->sceneWindow(dialogScene)->ichDarfNichtSenden);
  EXPECT_EQ(titleText(), "Quelbo");
  EXPECT_EQ(shownText("DB_LABEL2"), "End the program?");
  EXPECT_EQ(shownText("DB_BUTTON1"), "Yes");
  EXPECT_EQ(shownText("DB_BUTTON2"), "No");
  EXPECT_TRUE(visible("DB_BUTTON1"));
  EXPECT_TRUE(visible("DB_BUTTON2"));
  for (const char* hidden : {"DB_BUTTON3", "DB_LABEL1", "DB_CHECKBOX", "DB_LABEL3"})
    EXPECT_FALSE(visible(hidden)) << hidden;

  // A mouse click instead of press, so that the button must also be reachable where the skin puts
  // it.
  click("DB_BUTTON2");
  EXPECT_EQ(log, std::vector<std::string>{"End 2"});
  EXPECT_FALSE(dialogShown());
  EXPECT_FALSE(message.messageInUse);
  EXPECT_FALSE(app.state.DialogModalFlag);
  EXPECT_FALSE(master->sceneWindow(mainScene)->ichDarfNichtSenden) << "every scene sends again";
  // The button is back in its resting state, so the next dialog does not open with it still
  // pressed.
  EXPECT_EQ(state("DB_BUTTON2"), "passive");
}

TEST_F(MessageDialogTest, EveryButtonTellsTheAnswerItsNumberAndClosesTheDialog) {
  struct Case {
    int32_t button;
    bool name;         // a name question, with three buttons
    bool answered;     // the question has an answer
    const char* told;  // nullptr: the button only closes the dialog
  };
  // For {3, true, true} the question has the captions OK, 2 and 3; pressing the third gives button
  // 3 and the untouched field "typed", hence "Q 3 typed".
  const Case cases[] = {
      {1, false, true, "Q 1"},      {2, false, true, "Q 2"},      {1, true, true, "Q 1 typed"},
      {2, true, true, "Q 2 typed"}, {3, true, true, "Q 3 typed"}, {1, false, false, nullptr},
      {3, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + (c.name ? " name" : "") + (c.answered ? "" : " unanswered"));
    log.clear();
    // Both logs outlive a case and are emptied, so that each case must show exactly one opening
    // and one closing.
    organizer.log.clear();
    Question q = c.name ? nameQuestion("Q", "typed", "2", "3") : question("Q", "1", "2");
    // An empty answer must not be called; pressing the button then only closes the dialog.
    if (!c.answered) q.answer = nullptr;
    message.Ask(q);
    press(c.button);
    EXPECT_EQ(log, c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
    EXPECT_EQ(organizer.log, (std::vector<std::string>{"SceneSwitch -1 none true", "SceneSwitch -1 none false"}))
        << "closed in any case";
    EXPECT_FALSE(message.isEditing);
  }
}

TEST_F(MessageDialogTest, TheNameDialogHandsBackTheNameItsFieldShows) {
  message.Ask(nameQuestion("Name", "hyper_001.wav", "Quit"));
  EXPECT_TRUE(message.isEditing);
  EXPECT_FALSE(visible("DB_CHECKBOX"));
  EXPECT_FALSE(visible("DB_BUTTON3"));
  EXPECT_TRUE(visible("DB_BUTTON2"));
  EXPECT_EQ(message.enteredText(), "hyper_001.wav") << "the proposal shows as the file will be named";
  press(1);
  EXPECT_EQ(log, std::vector<std::string>{"Name 1 hyper_001.wav"});
  EXPECT_FALSE(message.isEditing);

  log.clear();
  // Capitals and the blank have to come back exactly as proposed.
  message.Ask(nameQuestion("Name", "mixed Case", ""));
  EXPECT_FALSE(visible("DB_BUTTON2"));
  press(1);
  EXPECT_EQ(log, std::vector<std::string>{"Name 1 mixed Case"});

  // A dialog without a proposal starts empty: no earlier name comes back.
  log.clear();
  message.Ask(nameQuestion("Name", "", ""));
  press(1);
  EXPECT_EQ(log, std::vector<std::string>{"Name 1"});

  // Asked again: the same title, buttons and answer, the reason for its
  // text and the typed name in its field.
  log.clear();
  message.Ask(nameQuestion("Name", "first", "Quit", "Edit"));
  press(3);
  // The dialog is already closed at this point; the message object still holds the last question
  // and reuses it with a new text and field content.
  message.AskNameAgain("M_NAME_HOLDS_FOLDERS", "a\\b");
  EXPECT_TRUE(message.isEditing);
  EXPECT_EQ(titleText(), "Quelbo");
  EXPECT_EQ(shownText("DB_BUTTON3"), "Edit");
  // Only the change is checked, not the wording that M_NAME_HOLDS_FOLDERS stands for.
  EXPECT_NE(shownText("DB_LABEL2"), "Name?");
  press(3);
  // Both lines come from the one answer given to the first Ask, which must therefore survive being
  // called.
  EXPECT_EQ(log, (std::vector<std::string>{"Name 3 first", "Name 3 a\\b"}));
}

TEST_F(MessageDialogTest, AnAnswerMayShowTheNextDialogAtOnce) {
  Question first = nameQuestion("First", "abc", "Quit");
  // Replaces the answer set by the helper with one that calls Ask while the first press is still
  // being handled.
  first.answer = [this](const QuestionAnswer& a) {
    log.push_back("First " + std::to_string(a.button));
    message.Ask(nameQuestion("Second", "x", "", "Edit"));
  };
  message.Ask(first);
  press(1);
  EXPECT_TRUE(dialogShown());
  // The closing stands between the two openings because the dialog is closed before the answer
  // runs. The other way round, the closing would take the second dialog off the screen.
  EXPECT_EQ(organizer.log, (std::vector<std::string>{"SceneSwitch -1 none true", "SceneSwitch -1 none false",
                                                     "SceneSwitch -1 none true"}));
  EXPECT_FALSE(message.isEditing) << "cleared after the answer, even when it opened a name dialog";
  EXPECT_TRUE(visible("DB_BUTTON2")) << "a third button shows the second with its earlier caption";
  EXPECT_EQ(shownText("DB_BUTTON2"), "Quit");
  EXPECT_EQ(shownText("DB_BUTTON3"), "Edit");
  // The next press answers the second question, not the first again.
  press(3);
  EXPECT_EQ(log, (std::vector<std::string>{"First 1", "Second 3 x"}));
}

// A question asked over another takes its place, answer and keys too; a
// notice over a notice waits for it.
TEST_F(MessageDialogTest, ASecondQuestionWhileOneShows) {
  Question one = question("One", "Yes", "No");
  // Gives the first question an Esc button, so that a leftover value would be seen once the second
  // has taken over.
  one.esc = 2;
  message.Ask(one);
  Question two = question("Two", "OK");
  message.Ask(two);
  EXPECT_EQ(shownText("DB_LABEL2"), "Two?");
  EXPECT_FALSE(visible("DB_BUTTON2"));
  EXPECT_EQ(message.question().esc, 0) << "Esc as the question shown says";
  press(1);
  // The replaced question is dropped, not kept for later: one press closes the dialog, and "One"
  // is never written to the log.
  EXPECT_EQ(log, std::vector<std::string>{"Two 1"});
  EXPECT_FALSE(dialogShown());

  message.Ask(Question::notice("Quelbo", "first notice", "OK"));
  message.Ask(Question::notice("Quelbo", "second notice", "OK"));
  EXPECT_EQ(shownText("DB_LABEL2"), "first notice");
  // This press answers only the first notice; the waiting one then takes the dialog without
  // another Ask.
  press(1);
  EXPECT_TRUE(dialogShown());
  EXPECT_EQ(shownText("DB_LABEL2"), "second notice");
  press(1);
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(log, std::vector<std::string>{"Two 1"}) << "notices tell no one";
}

TEST_F(MessageDialogTest, TheCheckBoxIsShownOnlyWhenAskedAndItsStateReachesTheAnswer) {
  Question help = question("Help", "Yes", "No");
  help.label = "More text";
  // The caption is what brings up the box. Further down, a question with checked set but no
  // caption shows none.
  help.checkLabel = "Do not ask again";
  help.checked = true;
  message.Ask(help);
  EXPECT_TRUE(visible("DB_CHECKBOX"));
  EXPECT_TRUE(visible("DB_LABEL1"));
  EXPECT_EQ(shownText("DB_LABEL3"), "Do not ask again");
  EXPECT_EQ(state("DB_CHECKBOX"), "active");
  click("DB_CHECKBOX");
  EXPECT_EQ(state("DB_CHECKBOX"), "passive");
  press(1);
  // The box started active and the click turned it off, so the answer reports the state at the
  // press, not the one the question was given.
  EXPECT_EQ(log, std::vector<std::string>{"Help 1"});

  log.clear();
  Question plain = question("Help", "Yes", "No");
  plain.checked = true;
  message.Ask(plain);
  EXPECT_FALSE(visible("DB_CHECKBOX"));
  EXPECT_FALSE(visible("DB_LABEL3"));
  EXPECT_FALSE(visible("DB_LABEL1"));
  press(2);
  EXPECT_EQ(log, std::vector<std::string>{"Help 2 checked"}) << "the state given, box shown or not";
}

// Having no button, the note is not answered here, and the dialog is still shown when the test
// ends.
TEST_F(MessageDialogTest, AnEscNoteHasNoButtons) {
  message.ShowEscMessage("Export", "Press Esc to stop");
  EXPECT_TRUE(message.escMessage);
  EXPECT_TRUE(dialogShown());
  for (const char* hidden : {"DB_BUTTON1", "DB_BUTTON2", "DB_BUTTON3", "DB_LABEL1", "DB_CHECKBOX"})
    EXPECT_FALSE(visible(hidden)) << hidden;
  EXPECT_EQ(shownText("DB_LABEL2"), "Press Esc to stop");
}

// TakeCommand returns 1 for an element it claims and 0 for one it leaves to others. The DB_ prefix
// is not enough, as DB_CLOSE shows.
TEST_F(MessageDialogTest, OnlyTheDialogsOwnElementsAreItsCommands) {
  for (const char* own : {"DB_BUTTON1", "DB_CHECKBOX", "DB_TEXTEDIT", "DB_LABEL1", "DB_LABEL2", "DB_LABEL3",
                          "DB_BACKGROUND", "DB_TITLEMOVER"})
    EXPECT_EQ(message.TakeCommand("X", "", own, index(own), ""), 1) << own;
  for (const char* other : {"DB_CLOSE", "MA_PLAY"})
    EXPECT_EQ(message.TakeCommand("X", "", other, index(other), ""), 0) << other;
  EXPECT_EQ(message.TakeCommand("X", "", "", 0, ""), 0);
  // No question was asked, so claiming DB_BUTTON1 must not run an answer.
  EXPECT_TRUE(log.empty());
}

}  // namespace
