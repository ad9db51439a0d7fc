// The running program on the demo installation: clicks and commands reach
// their receivers, and the end of the program is asked for and ends the run
// with the settings written.
#include <algorithm>
#include <functional>

#include "ProgramFixture.h"
#include "skin/engine/CommunicationObject.h"
#include "features/message/qb_Message.h"

using namespace programtest;

namespace {

TEST_F(ProgramTest, AClickOnAMainSceneButtonReachesTheArrangerWithItsFiveValues) {
  UniMatrix& m = started();
  const int32_t index = m.appMaster()->GetElementIndex("MA_MAIN");
  ASSERT_GT(index, 0);
  const plat::Point at = centreOf("MA_MAIN");
  log.clear();
  script("click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  // The start mix's settings reach the mixer in the first passes as well; only the arranger's command is the click's.
  EXPECT_EQ(entries("TakeCommand qb_Arranger"),
            Log{"TakeCommand qb_Arranger|SCENE|MAIN|MA_MAIN|" + std::to_string(index) + "|"});
}

// Points far off the screen, as a script may name them, end on its edges.
TEST_F(ProgramTest, ScriptPointsOffTheScreenAreTakenAtItsEdges) {
  started();
  struct Case {
    const char* line;
    plat::Point cursor;
  };
  const Case cases[] = {
      {"move -2147483648 -2147483648", {0, 0}},
      {"click 2147483647 2147483647", {1023, 767}},
      {"move -5 400", {0, 400}},
      {"drop 2147483647 -2147483648 /no/such/file.wav", {1023, 0}},  // a drop happens where the pointer is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    script(std::string(c.line) + "\nwait 50\n");
    ASSERT_TRUE(runFor(100));
    EXPECT_EQ(plat::gui::ws().cursorPos(), c.cursor);
  }
}

TEST_F(ProgramTest, AUniversalCommandReachesTheSkinEnginesInterpreter) {
  UniMatrix& m = started();
  MCAppMaster2* master = m.appMaster();
  const int32_t play = master->GetElementIndex("MA_PLAY");
  ASSERT_GT(play, 0);
  ASSERT_NE(master->ComObject, nullptr);
  log.clear();
  // As an element named "UB_..." sends it: the command value is the first value.
  master->ComObject->MCBefehl("UB_LockButton", std::to_string(play), "UB_LOCK", 0, std::nullopt);
  EXPECT_EQ(master->element(play)->buttonlocked(), std::optional<bool>(true));
  master->ComObject->MCBefehl("ub_unlockbutton", std::to_string(play), "ub_lock", 0, std::string("7"));
  EXPECT_EQ(master->element(play)->buttonlocked(), std::optional<bool>(false));
  EXPECT_TRUE(entries("TakeCommand ").empty());
  // A scroller's position report goes nowhere.
  master->ComObject->MCBefehl("SCROLL", "WE_ScrollPosCHANGED", "MA_VOLUME_SCROLL", 3, std::string("500"));
  EXPECT_TRUE(entries("TakeCommand ").empty());
}

// The program with its own controllers: the dialog scene asks, keys and
// clicks answer.
class EndOfProgramTest : public ProgramTest {
 protected:
  std::filesystem::path settingsIni() const { return program() / "Quelbo_Settings.ini"; }
  qb_Message& message() { return *main->features().find<qb_Message>(); }
  bool dialogShown() {
    MCAppMaster2* m = main->appMaster();
    SceneWindow* w = m->sceneWindow(m->GetSceneIndex("DIALOGBOX"));
    return w != nullptr && w->Visible() && message().messageInUse;
  }
  void keys(const std::string& lines) { script(lines + "wait 100\n"); }
  void clickOn(const std::string& elementName) {
    const plat::Point at = centreOf(elementName);
    script("click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwait 100\n");
  }
  // Runs the program until it ends; false when it is still running after `ms`.
  bool endsWithin(uint32_t ms) {
    if (runFor(ms)) return false;
    main->PrepareExit();
    return true;
  }
  // The dialog scene is up with the end-program question or the discard
  // question after it; on either Esc answers No.
  enum class Asked { End, Discard };
  void expectQuestion(Asked asked) {
    EXPECT_TRUE(dialogShown());
    const std::string& text = message().question().text;
    EXPECT_EQ(text == main->skinEngine().GetKonstante("M_ENDPROGRAMM"), asked == Asked::End) << text;
    EXPECT_EQ(message().question().esc, 2);
  }
};

TEST_F(EndOfProgramTest, AltF4AsksEnterSaysYesAndTheProgramEndsWithTheSettingsWritten) {
  UniMatrix& m = started(false);
  ASSERT_FALSE(std::filesystem::exists(settingsIni()));
  keys("key down MENU\nkey down F4\nkey up F4\nkey up MENU\n");
  ASSERT_TRUE(runFor(200));
  expectQuestion(Asked::End);
  keys("key down RETURN\nkey up RETURN\n");
  ASSERT_TRUE(endsWithin(500));
  EXPECT_TRUE(m.state().ExitFlag);
  EXPECT_EQ(endedWith, std::vector<int32_t>{0});
  EXPECT_TRUE(std::filesystem::exists(settingsIni()));
  const Log calls = engineCallNames();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "DoAudioProxyCleanUp"), calls.end());
}

TEST_F(EndOfProgramTest, TheCloseButtonAsksAndEscGoesOn) {
  UniMatrix& m = started(false);
  // Esc, and the dialog's X, answer as cancel.
  const std::function<void()> cancels[] = {[&] { keys("key down ESCAPE\nkey up ESCAPE\n"); },
                                           [&] { clickOn("DB_CLOSE"); }};
  for (const auto& cancel : cancels) {
    clickOn("MA_CLOSE");
    ASSERT_TRUE(runFor(200));
    expectQuestion(Asked::End);
    cancel();
    ASSERT_TRUE(runFor(300));
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(m.state().ExitFlag);
  }

  // Asked again, the dialog's first button ends the program.
  clickOn("MA_CLOSE");
  ASSERT_TRUE(runFor(200));
  expectQuestion(Asked::End);
  clickOn("DB_BUTTON1");
  ASSERT_TRUE(endsWithin(500));
  EXPECT_TRUE(std::filesystem::exists(settingsIni()));
}

// Each scene's X closes it: a screen goes back to the main screen, a scene
// laid over it goes away.
TEST_F(EndOfProgramTest, TheXOfAFeatureSceneClosesIt) {
  UniMatrix& m = started(false);
  struct Case {
    const char* opens;  // the main screen's button
    const char* scene;
    const char* x;
  };
  const Case cases[] = {
      {"MA_HELP", "OPTIONBOX", "OB_CLOSE"},
      {"MA_HYPERGENERATOR", "HYPERGENERATOR", "HG_CLOSE"},
      {"MA_BASSGENERATOR", "BASSGENERATOR", "BG_CLOSE"},
      {"MA_FXSTUDIO", "FXBOX", "FX_CLOSE"},
      {"MA_SAMPLEPOOL", "SAMPLEPOOL", "SP_CLOSE"},
  };
  MCAppMaster2* skin = m.appMaster();
  auto shown = [&](const char* scene) {
    SceneWindow* w = skin->sceneWindow(skin->GetSceneIndex(scene));
    return w != nullptr && w->Visible();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    clickOn(c.opens);
    ASSERT_TRUE(runFor(400));
    ASSERT_TRUE(shown(c.scene));
    ASSERT_GT(skin->GetElementIndex(c.x), 0) << "the skin has no " << c.x;
    clickOn(c.x);
    ASSERT_TRUE(runFor(400));
    EXPECT_FALSE(shown(c.scene));
    EXPECT_EQ(m.organizer().actualScene(), "MAIN");
    EXPECT_TRUE(shown("MAIN"));
  }
}

TEST_F(EndOfProgramTest, AChangedArrangementIsOnlyDiscardedAfterASecondYes) {
  UniMatrix& m = started(false);
  ASSERT_TRUE(runFor(100));
  proxy().R_ArrangerCreateNewClip(1, 0.0f, 4, "Kick", "kick.wav", 1, 0, 0, 0, 0, 0, -1);
  ASSERT_EQ(proxy().R_MainCanUndo(), 1);
  keys("key down MENU\nkey down F4\nkey up F4\nkey up MENU\n");
  ASSERT_TRUE(runFor(200));
  expectQuestion(Asked::End);
  keys("key down RETURN\nkey up RETURN\n");
  ASSERT_TRUE(runFor(300));
  expectQuestion(Asked::Discard);
  EXPECT_FALSE(m.state().ExitFlag);
  keys("key down ESCAPE\nkey up ESCAPE\n");  // no: the program goes on
  ASSERT_TRUE(runFor(300));
  EXPECT_FALSE(dialogShown());
  EXPECT_FALSE(m.state().ExitFlag);

  keys("key down MENU\nkey down F4\nkey up F4\nkey up MENU\n");
  ASSERT_TRUE(runFor(300));
  keys("key down RETURN\nkey up RETURN\n");
  ASSERT_TRUE(runFor(300));
  expectQuestion(Asked::Discard);
  keys("key down RETURN\nkey up RETURN\n");
  ASSERT_TRUE(endsWithin(500));
  EXPECT_TRUE(m.state().ExitFlag);
}

// The window manager's close button asks like the scene's own when there is
// work to lose; the end of an input script ends without a question.
TEST_F(EndOfProgramTest, AWindowManagersCloseAsksWhenTheArrangementHasChanges) {
  UniMatrix& m = started(false);
  ASSERT_TRUE(runFor(100));
  proxy().R_ArrangerCreateNewClip(1, 0.0f, 4, "Kick", "kick.wav", 1, 0, 0, 0, 0, 0, -1);
  ASSERT_EQ(proxy().R_MainCanUndo(), 1);
  keys("quit\n");
  ASSERT_TRUE(runFor(300)) << "ended without asking";
  expectQuestion(Asked::End);
  keys("quit\n");  // a second close while the question is up changes nothing
  ASSERT_TRUE(runFor(300));
  expectQuestion(Asked::End);
  keys("key down ESCAPE\nkey up ESCAPE\n");
  ASSERT_TRUE(runFor(300));
  EXPECT_FALSE(dialogShown());
  EXPECT_FALSE(m.state().ExitFlag);

  plat::gui::ws().setInputScript(std::make_unique<plat::gui::InputScript>(plat::gui::InputScript::parse("wait 20\n")));
  EXPECT_TRUE(endsWithin(500));
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(endedWith, std::vector<int32_t>{0});
}

// The name dialog: a click into its field and typing give the name that the
// dialog hands back.
TEST_F(EndOfProgramTest, ANameTypedIntoTheDialogsFieldIsHandedBack) {
  UniMatrix& m = started(false);
  MCAppMaster2* skin = m.appMaster();
  const int32_t field = skin->GetElementIndex("DB_TEXTEDIT");
  ASSERT_GT(field, 0);
  message().Ask(plainNameQuestion("Name the new sample", "draft"));
  ASSERT_TRUE(runFor(200));
  ASSERT_TRUE(dialogShown());
  EXPECT_EQ(skin->TextEdit_GetText(field), "draft");
  clickOn("DB_TEXTEDIT");
  ASSERT_TRUE(runFor(100));
  // Select the proposal and type over it; every character is taken,
  // Windows-1252 holding it or not.
  keys(
      "key down HOME\nkey up HOME\nkey down SHIFT\nkey down END\nkey up END\nkey up SHIFT\n"
      "type Snare \u2192\u00e9 2\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(skin->TextEdit_GetText(field), "Snare \u2192\u00e9 2");
  // Enter in the field reaches the dialog's keys: it answers with the first
  // button.
  keys("key down RETURN\nkey up RETURN\n");
  ASSERT_TRUE(runFor(300));
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(message().enteredText(), "Snare \u2192\u00e9 2");
}

TEST_F(EndOfProgramTest, AWindowManagersCloseRequestEndsTheRunThroughTheShutDown) {
  UniMatrix& m = started();
  plat::gui::ws().setInputScript(
      std::make_unique<plat::gui::InputScript>(plat::gui::InputScript::parse("wait 20\nquit\n")));
  m.RunApplication();
  EXPECT_EQ(endedWith, std::vector<int32_t>{0});
  EXPECT_TRUE(std::filesystem::exists(settingsIni()));
  EXPECT_EQ(m.exitCode(), 0);
}

}  // namespace
