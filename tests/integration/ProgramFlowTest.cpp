// The running program on the demo installation: clicks and commands reach
// their receivers, and the end of the program is asked for and ends the run
// with the settings written.
#include <algorithm>

#include "ProgramFixture.h"
#include "skin/engine/CommunicationObject.h"

using namespace programtest;

namespace {

constexpr int kVkMenu = 18;
constexpr int kVkF4 = 115;

TEST_F(ProgramTest, AClickOnAMainSceneButtonReachesTheArrangerWithItsFiveValues) {
  UniMatrix& m = started();
  const int32_t index = m.appMaster()->GetElementIndex("MA_MAIN");
  ASSERT_GT(index, 0);
  const plat::Point at = centreOf("MA_MAIN");
  log.clear();
  script("click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(entries("TakeCommand "), Log{"TakeCommand qb_Arranger|SCENE|MAIN|MA_MAIN|" + std::to_string(index) + "|"});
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

class EndOfProgramTest : public ProgramTest {
 protected:
  std::filesystem::path settingsIni() const { return program() / "Quelbo_Settings.ini"; }
  // The dialog's first or second button, as its command arrives.
  void answer(int button) {
    main->controller(ControllerId::qb_Message)
        ->TakeCommand("CLICK", "", button == 1 ? "DB_BUTTON1" : "DB_BUTTON2", 0, "");
  }
  void altF4() {
    script("key down MENU\nkey down F4\nkey up F4\nkey up MENU\nwait 50\n");
    (void)kVkMenu, (void)kVkF4;
  }
};

TEST_F(EndOfProgramTest, AltF4AsksAndYesEndsTheProgramWithTheSettingsWritten) {
  UniMatrix& m = started();
  ASSERT_FALSE(std::filesystem::exists(settingsIni()));
  log.clear();
  altF4();
  ASSERT_TRUE(runFor(100));
  EXPECT_EQ(entries("ShowMessage "), Log{"ShowMessage 11|" + m.state().TextTitle + "|" +
                                          m.appMaster()->GetKonstante("M_ENDPROGRAMM") + "|" + m.state().TextYes + "|" +
                                          m.state().TextNo});
  answer(1);
  EXPECT_TRUE(m.state().ExitFlag);
  EXPECT_EQ(plat::gui::ws().cursorShape(), plat::gui::CursorShape::Hourglass);
  EXPECT_FALSE(m.LoopPass());
  m.PrepareExit();
  EXPECT_EQ(endedWith, std::vector<int32_t>{0});
  EXPECT_TRUE(std::filesystem::exists(settingsIni()));
  const Log calls = engineCallNames();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "DoAudioProxyCleanUp"), calls.end());
}

TEST_F(EndOfProgramTest, AChangedArrangementIsOnlyDiscardedAfterASecondYes) {
  UniMatrix& m = started();
  AudioProxy().R_ArrangerCreateNewClip(1, 0.0f, 4, "Kick", "kick.wav", 1, 0, 0, 0, 0, 0, -1);
  ASSERT_EQ(AudioProxy().R_MainCanUndo(), 1);
  log.clear();
  m.AskEndProgram();
  ASSERT_EQ(AudioProxy().R_MainCanUndo(), 1);
  answer(1);
  EXPECT_EQ(entries("ShowMessage ").back(), "ShowMessage 20|" + m.state().TextTitle + "|" +
                                                m.appMaster()->GetKonstante("M_KILLMIX") + "|" + m.state().TextYes +
                                                "|" + m.state().TextNo);
  EXPECT_FALSE(m.state().ExitFlag);
  answer(2);  // no: the program goes on
  EXPECT_FALSE(m.state().ExitFlag);
  EXPECT_TRUE(runFor(50));

  m.AskEndProgram();
  answer(1);
  answer(1);
  EXPECT_TRUE(m.state().ExitFlag);
  EXPECT_FALSE(m.LoopPass());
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
