// The dialog scene on the demo skin: what each Show member composes, and the
// answer member each answer code and button reach, with the dialog closed
// before the answer runs.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppSkinFixture.h"
#include "app/FeatureTable.h"
#include "skin/elements/MCText.h"
#include "skin/elements/windows/MCWindowMover.h"
#include "features/message/qb_Message.h"

namespace {

// Every answer member, written down as "member button [text|check]".
class Answers : public FeatureController {
 public:
  Answers(std::string owner, std::vector<std::string>& log) : owner_(std::move(owner)), log_(log) {}
  void DLT001_SampleName_Answer(int32_t b, const std::string& text) override {
    write("SampleName " + std::to_string(b) + " " + text);
    if (onSampleName) onSampleName();
  }
  void DLS005_DeleteSample_Answer(int32_t b) override { write("DeleteSample " + std::to_string(b)); }
  void MixKiller_Answer_LM(int32_t b) override { write("MixKillerLM " + std::to_string(b)); }
  void MixKiller_Answer_RA(int32_t b) override { write("MixKillerRA " + std::to_string(b)); }
  void HelpMe_Answer(int32_t b, bool check) override {
    write("HelpMe " + std::to_string(b) + (check ? " checked" : " unchecked"));
  }
  void EndProgram_Answer(int32_t b) override { write("EndProgram " + std::to_string(b)); }
  void KillMix_Answer(int32_t b) override { write("KillMix " + std::to_string(b)); }
  void UpdateQuestion_Answer(int32_t b) override { write("UpdateQuestion " + std::to_string(b)); }
  void InsertCD_Answer() override { write("InsertCD"); }
  std::function<void()> onSampleName;

 private:
  void write(const std::string& what) { log_.push_back(owner_ + " " + what); }
  std::string owner_;
  std::vector<std::string>& log_;
};

class MessageDialogTest : public apptest::AppSkinFixture {
 protected:
  void SetUp() override {
    AppSkinFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    add("qb_Message", message);
    // The answering features under the program's own table rows, so the
    // routes are the program's; their class is not the rows', so the copies
    // publish no class or view.
    rows.reserve(answerers.size());
    for (auto& [name, answers] : answerers) {
      if (name == "UniMatrix") app.features.setMainModule(&answers);
      for (const FeatureRow& row : featureTable()) {
        if (row.name != name) continue;
        rows.push_back(row);
        rows.back().classTag = rows.back().viewTag = nullptr;
        app.features.add(rows.back(), &answers);
      }
    }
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
  bool visible(const std::string& name) {
    const std::optional<int32_t> s = master->element(index(name))->BStatus();
    return s && *s != 4;  // 4: invisible
  }
  // The title bar is the window mover; its text is its picture's.
  std::string titleText() {
    auto* mover = dynamic_cast<MCWindowMover*>(master->element(index("DB_TITLEMOVER")));
    MCBitmap* picture = mover != nullptr ? mover->picture(0) : nullptr;
    return picture != nullptr && picture->Text() != nullptr ? picture->Text()->TText() : "?";
  }
  bool dialogShown() { return master->Display.ShownScenes.contains(dialogScene); }
  void press(int32_t button) {
    const int32_t indexes[] = {message.BUTTON1_I, message.BUTTON2_I, message.BUTTON3_I};
    master->PushButton(indexes[button - 1]);
  }
  // A real click in the middle of an element of the dialog scene.
  void click(const std::string& name) {
    ElementControl* e = master->element(index(name));
    const int32_t x = e->BLeft + e->BWidth / 2, y = e->BTop + e->BHeight / 2;
    master->mausDown(1, 0, x, y, "DIALOGBOX", dialogScene);
    master->MausUp(1, 0, x, y, "DIALOGBOX", dialogScene);
  }

  std::vector<std::string> log;
  std::vector<std::pair<std::string, Answers>> answerers{
      {"UniMatrix", Answers("UniMatrix", log)},          {"qb_Arranger", Answers("Arranger", log)},
      {"qb_BassGenerator", Answers("Bass", log)},        {"qb_NoiseGenerator", Answers("Noise", log)},
      {"qb_RecordingStudio", Answers("Recording", log)}, {"qb_SamplePool", Answers("Pool", log)},
  };
  std::vector<FeatureRow> rows;
  qb_Message message{app};
  int32_t mainScene = 0, dialogScene = 0;
};

TEST_F(MessageDialogTest, AQuestionShowsTheDialogSceneModallyOverTheScreen) {
  message.answerTo = 11;
  message.ShowMessage("Quelbo", "End the program?", "Yes", "No", "", "", false);
  EXPECT_EQ(organizer.log, std::vector<std::string>{"SceneSwitch -1 none true"});
  EXPECT_TRUE(dialogShown());
  EXPECT_TRUE(message.messageInUse);
  EXPECT_TRUE(app.state.DialogModalFlag);
  EXPECT_TRUE(master->sceneWindow(mainScene)->ichDarfNichtSenden) << "the screen below sends no commands";
  EXPECT_FALSE(master->sceneWindow(dialogScene)->ichDarfNichtSenden);
  EXPECT_EQ(titleText(), "Quelbo");
  EXPECT_EQ(shownText("DB_LABEL2"), "End the program?");
  EXPECT_EQ(shownText("DB_BUTTON1"), "Yes");
  EXPECT_EQ(shownText("DB_BUTTON2"), "No");
  EXPECT_TRUE(visible("DB_BUTTON1"));
  EXPECT_TRUE(visible("DB_BUTTON2"));
  for (const char* hidden : {"DB_BUTTON3", "DB_LABEL1", "DB_CHECKBOX", "DB_LABEL3"})
    EXPECT_FALSE(visible(hidden)) << hidden;

  click("DB_BUTTON2");
  EXPECT_EQ(log, std::vector<std::string>{"UniMatrix EndProgram 2"});
  EXPECT_FALSE(dialogShown());
  EXPECT_FALSE(message.messageInUse);
  EXPECT_FALSE(app.state.DialogModalFlag);
  EXPECT_FALSE(master->sceneWindow(mainScene)->ichDarfNichtSenden) << "every scene sends again";
  EXPECT_EQ(state("DB_BUTTON2"), "passive");
}

TEST_F(MessageDialogTest, EachAnswerCodeNamesItsMember) {
  struct Case {
    int32_t code, button;
    const char* answer;  // nullptr: the button only closes the dialog
  };
  const Case cases[] = {
      {11, 1, "UniMatrix EndProgram 1"},
      {11, 2, "UniMatrix EndProgram 2"},
      {20, 1, "UniMatrix KillMix 1"},
      {20, 2, "UniMatrix KillMix 2"},
      {13, 1, "UniMatrix UpdateQuestion 1"},
      {18, 1, "UniMatrix InsertCD"},
      {9, 2, "Arranger HelpMe 2 checked"},
      {21, 1, "Arranger MixKillerLM 1"},
      {21, 2, "Arranger MixKillerLM 2"},
      {22, 1, "Arranger MixKillerRA 1"},
      {22, 2, nullptr},
      {15, 2, "Recording DeleteSample 2"},
      {16, 1, "Pool DeleteSample 1"},
      {16, 2, nullptr},
      {1, 1, "Bass SampleName 1 "},
      {1, 2, nullptr},
      {24, 3, "Noise SampleName 3 "},
      {24, 2, nullptr},
      {-1, 1, nullptr},
      {12, 1, nullptr},
      {2, 1, nullptr},
  };
  for (const Case& c : cases) {
    log.clear();
    organizer.log.clear();
    message.answerTo = c.code;
    if (c.button == 3)
      message.ShowEdit("T", "Q", "", "1", "", "2", "3", false);
    else
      message.ShowMessage("T", "Q", "1", "2", "", c.code == 9 ? "Again" : "", true);
    press(c.button);
    EXPECT_EQ(log, c.answer ? std::vector<std::string>{c.answer} : std::vector<std::string>{})
        << c.code << "/" << c.button;
    EXPECT_EQ(organizer.log, (std::vector<std::string>{"SceneSwitch -1 none true", "SceneSwitch -1 none false"}))
        << c.code << "/" << c.button << ": closed in any case";
  }
  log.clear();
  message.answerTo = 23;
  press(1);
  EXPECT_EQ(main.log, std::vector<std::string>{"ExitApplication"});
}

TEST_F(MessageDialogTest, TheNameDialogHandsBackTheNameItsFieldShows) {
  message.answerTo = 1;
  message.ShowEdit("Name", "Name of the sample", "hyper_001.wav", "OK", "", "Quit", "", true);
  EXPECT_TRUE(message.isEditing);
  EXPECT_FALSE(visible("DB_CHECKBOX"));
  EXPECT_FALSE(visible("DB_BUTTON3"));
  EXPECT_TRUE(visible("DB_BUTTON2"));
  EXPECT_EQ(message.enteredText(), "hyper_001.wav") << "the proposal shows as the file will be named";
  press(1);
  EXPECT_EQ(log, std::vector<std::string>{"Bass SampleName 1 hyper_001.wav"});
  EXPECT_FALSE(message.isEditing);

  log.clear();
  message.ShowEdit("Name", "Name of the sample", "mixed Case", "OK", "", "", "", false);
  EXPECT_FALSE(visible("DB_BUTTON2"));
  press(1);
  EXPECT_EQ(log, std::vector<std::string>{"Bass SampleName 1 mixed Case"});

  // A dialog without a proposal starts empty: no earlier name comes back.
  log.clear();
  message.ShowEdit("Name", "Name of the sample", "", "OK", "", "", "", true);
  press(1);
  EXPECT_EQ(log, std::vector<std::string>{"Bass SampleName 1 "});
}

TEST_F(MessageDialogTest, AnAnswerMayShowTheNextDialogAtOnce) {
  message.answerTo = 1;
  answerers[2].second.onSampleName = [this] {
    message.answerTo = 24;
    message.ShowEdit("Again", "Another name", "x", "OK", "", "", "Edit", false);
  };
  message.ShowEdit("Name", "Name", "abc", "OK", "", "Quit", "", false);
  press(1);
  EXPECT_TRUE(dialogShown());
  EXPECT_EQ(organizer.log, (std::vector<std::string>{"SceneSwitch -1 none true", "SceneSwitch -1 none false",
                                                     "SceneSwitch -1 none true"}));
  EXPECT_FALSE(message.isEditing) << "cleared after the answer, even when it opened a name dialog";
  EXPECT_TRUE(visible("DB_BUTTON2")) << "a third button shows the second with its earlier caption";
  EXPECT_EQ(shownText("DB_BUTTON2"), "Quit");
  EXPECT_EQ(shownText("DB_BUTTON3"), "Edit");
}

TEST_F(MessageDialogTest, TheCheckBoxIsShownOnlyWhenAskedAndItsStateReachesTheAnswer) {
  message.answerTo = 9;
  message.ShowMessage("Help", "Open the help?", "Yes", "No", "More text", "Do not ask again", true);
  EXPECT_TRUE(visible("DB_CHECKBOX"));
  EXPECT_TRUE(visible("DB_LABEL1"));
  EXPECT_EQ(shownText("DB_LABEL3"), "Do not ask again");
  EXPECT_EQ(state("DB_CHECKBOX"), "active");
  click("DB_CHECKBOX");
  EXPECT_EQ(state("DB_CHECKBOX"), "passive");
  press(1);
  EXPECT_EQ(log, std::vector<std::string>{"Arranger HelpMe 1 unchecked"});

  log.clear();
  message.ShowMessage("Help", "Open the help?", "Yes", "No", "", "", true);
  EXPECT_FALSE(visible("DB_CHECKBOX"));
  EXPECT_FALSE(visible("DB_LABEL3"));
  EXPECT_FALSE(visible("DB_LABEL1"));
  press(2);
  EXPECT_EQ(log, std::vector<std::string>{"Arranger HelpMe 2 checked"}) << "the state given, box shown or not";
}

TEST_F(MessageDialogTest, AnEscNoteHasNoButtons) {
  message.answerTo = -1;
  message.ShowEscMessage("Export", "Press Esc to stop");
  EXPECT_TRUE(message.escMessage);
  EXPECT_TRUE(dialogShown());
  for (const char* hidden : {"DB_BUTTON1", "DB_BUTTON2", "DB_BUTTON3", "DB_LABEL1", "DB_CHECKBOX"})
    EXPECT_FALSE(visible(hidden)) << hidden;
  EXPECT_EQ(shownText("DB_LABEL2"), "Press Esc to stop");
}

TEST_F(MessageDialogTest, OnlyTheDialogsOwnElementsAreItsCommands) {
  for (const char* own : {"DB_BUTTON1", "DB_CHECKBOX", "DB_TEXTEDIT", "DB_LABEL1", "DB_LABEL2", "DB_LABEL3",
                          "DB_BACKGROUND", "DB_TITLEMOVER"})
    EXPECT_EQ(message.TakeCommand("X", "", own, index(own), ""), 1) << own;
  for (const char* other : {"DB_CLOSE", "MA_PLAY"})
    EXPECT_EQ(message.TakeCommand("X", "", other, index(other), ""), 0) << other;
  EXPECT_EQ(message.TakeCommand("X", "", "", 0, ""), 0);
  EXPECT_TRUE(log.empty());
}

}  // namespace
