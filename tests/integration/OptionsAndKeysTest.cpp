// The options, the shortcut help, the about page and the keyboard in the
// running program: options reach the engine and survive a restart, the help
// pages back and forth, the about page goes when the mouse moves away and
// leaves the scene beneath as it was, and Space, Home, End and Shift+letter
// act on the main screen.
#include <set>

#include "ProgramFixture.h"
#include "features/arranger/qb_Arranger.h"
#include "platform/audioengine/Facts.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/audioengine/AudioEngine.h"
#include "features/message/qb_Message.h"
#include "features/shortcuts/qb_ShortCuts.h"

using namespace programtest;

namespace {

class OptionsAndKeysTest : public ProgramTest {
 protected:
  void clickOn(const std::string& element) {
    const plat::Point at = centreOf(element);
    script("click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nmove 2 2\nwait 100\n");
    ASSERT_TRUE(runFor(300)) << element;
  }
  // The engine's calls since the last look that begin with one of the words.
  static Log engineCalls(std::initializer_list<const char*> words) {
    Log out;
    for (const std::string& call : testsupport::ProgramWorld::engineCalls())
      for (const char* w : words)
        if (call.rfind(w, 0) == 0) out.push_back(call);
    testsupport::ProgramWorld::forgetEngineCalls();
    return out;
  }
  std::string buttonState(const std::string& element) {
    MCAppMaster2& m = *main->appMaster();
    return m.GetButtonState(m.GetElementIndex(element));
  }
};

TEST_F(OptionsAndKeysTest, OptionsReachTheEngineAndSurviveARestart) {
  started(false);
  testsupport::ProgramWorld::forgetEngineCalls();
  clickOn("MA_HELP");
  for (const char* option : {"OB_PICTURE", "OB_ANIMATIONTYPE03", "OB_ONTOP", "OB_QUICKTIPOFF"}) clickOn(option);
  const std::initializer_list<const char*> words = {"SendProxyCommand,Animation", "SetTrackOrderMode"};
  EXPECT_EQ(engineCalls(words), (Log{"SendProxyCommand,AnimationOff,0", "SendProxyCommand,AnimationOff,1",
                                     "SendProxyCommand,AnimationStyle,2", "SetTrackOrderMode,1"}));
  EXPECT_FALSE(main->state().QuicktipsOn);
  EXPECT_EQ(buttonState("OB_ANIMATION"), "passive") << "one background at a time";

  main->ExitApplication();
  main.reset();
  testsupport::ProgramWorld::forgetEngineCalls();
  started(false);
  EXPECT_EQ(engineCalls(words), (Log{"SendProxyCommand,AnimationOff,0", "SendProxyCommand,AnimationOff,1",
                                     "SendProxyCommand,AnimationStyle,2", "SetTrackOrderMode,1"}));
  EXPECT_FALSE(main->state().QuicktipsOn);
  EXPECT_TRUE(main->state().PictureBackground);
  for (const char* on : {"OB_PICTURE", "OB_ANIMATIONTYPE03", "OB_ONTOP", "OB_QUICKTIPOFF"})
    EXPECT_EQ(buttonState(on), "active") << on;
}

// Browse... lets the user pick the background picture in the program's file
// dialog; the engine's two views get it, the options show its name, and the
// next start brings the same picture back.
TEST_F(OptionsAndKeysTest, BrowsePicksTheBackgroundPictureThatTheNextStartBringsBack) {
  const std::filesystem::path folder = root.path() / "c" / "Quelbo" / "Background";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(program() / "Skin" / "optionbox" / "grafike" / "ob_label_path.bmp", folder / "sunset.bmp");
  plat::files::noteChanged(folder / "sunset.bmp");
  const std::string picture = "C:\\Quelbo\\Background\\sunset.bmp";
  const Log shown = {"SetBackground," + picture + ",0,3,3", "SetBackground," + picture + ",1,6,6"};
  started(false);
  testsupport::ProgramWorld::forgetEngineCalls();
  clickOn("MA_HELP");
  clickOn("OB_BROWSE");
  ASSERT_NE(dialog("MA_UNIDLG_BMPLOAD", "Background picture"), 0u) << "Browse... opened no file dialog";
  typeName("sunset.bmp");
  EXPECT_EQ(dialog("MA_UNIDLG_BMPLOAD", "Background picture"), 0u);
  EXPECT_EQ(engineCalls({"SetBackground"}), shown);
  EXPECT_EQ(plat::audioengine::detail::state().backgrounds[0], picture);
  EXPECT_EQ(textShown("OB_LABEL_PATH"), "sunset.bmp");
  EXPECT_EQ(main->state().BackgroundFolder, "C:\\Quelbo\\Background\\");

  main->ExitApplication();
  main.reset();
  testsupport::ProgramWorld::forgetEngineCalls();
  started(false);
  EXPECT_EQ(engineCalls({"SetBackground"}), shown);
  EXPECT_EQ(textShown("OB_LABEL_PATH"), "sunset.bmp");
}

TEST_F(OptionsAndKeysTest, TheShortcutHelpPagesAndTheAboutPageGoesWithTheMouse) {
  started(false);
  keys("key down SHIFT\nkey down K\nkey up K\nkey up SHIFT\n");
  qb_ShortCuts& help = *main->features().find<qb_ShortCuts>();
  EXPECT_EQ(help.currentPage, 1);
  clickOn("SC_BUTTON2");
  EXPECT_EQ(help.currentPage, 2);
  clickOn("SC_BUTTON1");
  clickOn("SC_BUTTON1");
  EXPECT_EQ(help.currentPage, 4) << "back from page 1 is the last page";
  clickOn("SC_CLOSE");
  clickOn("MA_HELP");
  clickOn("OB_STARTSHORTCUT");
  EXPECT_EQ(help.currentPage, 4) << "opened again on the page last seen";
  // Esc closes the help like a dialog; it does not ask to end the program.
  MCAppMaster2& m = *main->appMaster();
  auto helpShown = [&] {
    SceneWindow* w = m.sceneWindow(m.GetSceneIndex("SHORTCUTBOX"));
    return w != nullptr && plat::gui::ws().isShown(static_cast<plat::gui::Hwnd>(w->hWnd()));
  };
  ASSERT_TRUE(helpShown());
  keys("key down ESCAPE\nkey up ESCAPE\n");
  EXPECT_FALSE(helpShown());
  EXPECT_FALSE(main->features().find<qb_Message>()->messageInUse) << "no end question";
  keys("key down SHIFT\nkey down K\nkey up K\nkey up SHIFT\n");
  EXPECT_TRUE(helpShown()) << "Shift+K opens it again at once";
  keys("key down ESCAPE\nkey up ESCAPE\n");

  // The about page opens from the options' "About Quelbo" (the options are still open).
  clickOn("SC_CLOSE");
  const plat::Point about = centreOf("OB_ABOUT");
  script("click " + std::to_string(about.x) + " " + std::to_string(about.y) + "\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  EXPECT_TRUE(main->state().AboutPageShown);
  script("move " + std::to_string(about.x + 20) + " " + std::to_string(about.y + 10) + "\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_TRUE(main->state().AboutPageShown) << "a small move keeps it";
  script("move " + std::to_string(about.x - 120) + " " + std::to_string(about.y - 100) + "\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_FALSE(main->state().AboutPageShown);
}

TEST_F(OptionsAndKeysTest, SpaceHomeEndAndShiftLettersActOnTheMainScreen) {
  started();
  auto& arranger = *main->features().find<qb_Arranger>();
  // End and Home do their transport buttons' work themselves, no command
  // sent round through the skin: the seeks of an empty song, which brings
  // the song position and the view back to its start either way.
  auto took = [&](const char* element) {
    for (const std::string& line : log)
      if (line.find(std::string("|") + element + "|") != std::string::npos) return true;
    return false;
  };
  for (const auto& [key, button] : {std::pair{"35", "MA_END"}, std::pair{"36", "MA_START"}}) {
    main->state().CurrentBar = 3;
    main->state().ViewFirstBar = 2;
    keys(std::string("key down ") + key + "\nkey up " + key + "\n");
    EXPECT_EQ(main->state().CurrentBar, 1) << button;
    EXPECT_EQ(main->state().ViewFirstBar, 0) << button;
    EXPECT_FALSE(took(button)) << button;
  }

  // A bar of the demo tone for Space to play: an empty song does not.
  char name[] = "TonA";
  char file[] = "C:\\Quelbo\\Morvel4\\Program\\TonA.Wav";
  plat::audioengine::ArrangerCreateNewClip(0, 0.0f, 4.0, name, file, 1, 0, 0, 0, 0, 0, -1);
  keys("key down SPACE\nkey up SPACE\nwait 500\n");
  EXPECT_TRUE(arranger.isPlaying);
  EXPECT_EQ(buttonState("MA_PLAY"), "active");
  keys("key down SPACE\nkey up SPACE\n");
  EXPECT_FALSE(arranger.isPlaying);
  EXPECT_EQ(buttonState("MA_PLAY"), "passive");

  keys("key down SHIFT\nkey down M\nkey up M\nkey up SHIFT\n");
  EXPECT_EQ(main->organizer().actualScene(), "MIXER");
  keys("key down SHIFT\nkey down A\nkey up A\nkey up SHIFT\n");
  EXPECT_EQ(main->organizer().actualScene(), "MAIN");
}

}  // namespace

namespace {

// Space in every scene, twice and on both installations, as the README and
// the help's key table say: where the scene shows the song's transport it
// plays and stops the song, Play lit while it plays; the effects studio plays
// and stops its sample; the recording studio and the voice and noise
// generators, which hide the transport, leave the song alone.
class SpaceInEveryScene : public OptionsAndKeysTest, public ::testing::WithParamInterface<Installation> {};
INSTANTIATE_TEST_SUITE_P(Installations, SpaceInEveryScene, ::testing::ValuesIn(kBothInstallations), installationName);

TEST_P(SpaceInEveryScene, PlaysWhatTheKeyTablesSay) {
  // The studio's sample is one of the sound library's (a used installation has one edited).
  if (GetParam() == Installation::Fresh) copyDemoLibrary(std::filesystem::copy_options::recursive);
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  // A song that outlasts every row's playing: eight bars of the demo tone on a track of its own.
  char name[] = "TonA";
  char file[] = "C:\\Quelbo\\Morvel4\\Program\\TonA.Wav";
  for (int bar = 0; bar < 8; ++bar)
    plat::audioengine::ArrangerCreateNewClip(7, float(bar * 4), 4.0, name, file, 1, 0, 0, 0, 0, 0, -1);
  ASSERT_GE(proxy().R_GetMixLength(), 8.0);
  enum class Plays { Song, Sample, Nothing };
  const struct {
    const char* scene;
    Plays plays;
    // A groove page: the groove switched to (its page shown last comes up),
    // then this tab of its other page clicked, unless this page came up.
    const char* tab = nullptr;
  } scenes[] = {
      {"MAIN", Plays::Song},
      {"MIXER", Plays::Song},
      {"ANIMATOR", Plays::Song},
      {"HYPERGENERATOR", Plays::Song},
      {"BASSGENERATOR", Plays::Song},
      {"DRUMPADS", Plays::Song, "DM_GG_DRUMPADS"},
      {"DRUMMATRIX", Plays::Song, "DP_GG_MATRIX"},
      {"FXBOX", Plays::Sample},
      {"RECORDINGSTUDIO", Plays::Nothing},
      {"VOICEGENERATOR", Plays::Nothing},
      {"NOISEGENERATOR", Plays::Nothing},
  };
  const auto lit = [&](const char* element) { return buttonState(element) == "active"; };
  for (const auto& row : scenes)
    for (int time = 1; time <= 2; ++time) {
      SCOPED_TRACE(std::string(row.scene) + ", time " + std::to_string(time));
      showScene(row.tab != nullptr ? "GrooveGenerator" : row.scene);
      if (row.tab != nullptr && main->organizer().actualScene() != row.scene) clickOn(row.tab);
      ASSERT_EQ(main->organizer().actualScene(), row.scene);
      keys("key down SPACE\nkey up SPACE\n");
      EXPECT_EQ(plat::audioengine::songPlaying(), row.plays == Plays::Song) << "the song after Space";
      EXPECT_EQ(lit("MA_PLAY"), row.plays == Plays::Song);
      EXPECT_EQ(plat::audioengine::editorPlaying(), row.plays == Plays::Sample) << "the studio's sample after Space";
      EXPECT_EQ(lit("FX_PLAY"), row.plays == Plays::Sample);
      keys("key down SPACE\nkey up SPACE\n");
      EXPECT_FALSE(plat::audioengine::songPlaying()) << "the song after Space again";
      EXPECT_FALSE(lit("MA_PLAY"));
      EXPECT_FALSE(plat::audioengine::editorPlaying()) << "the studio's sample after Space again";
      EXPECT_FALSE(lit("FX_PLAY"));
    }
}

}  // namespace

// "?" is lit exactly while Options or the about page shows, however they
// close, so one click on it always opens Options.
TEST_F(OptionsAndKeysTest, TheHelpButtonIsLitExactlyWhileOptionsOrTheAboutPageShow) {
  started(false);
  auto shown = [&] { return main->organizer().optionsInUse() || main->state().AboutPageShown; };
  // Checked once the strip's run (half a second) is over: its end sets its state.
  auto expectInStep = [&](const char* after) {
    ASSERT_TRUE(runFor(600));
    EXPECT_EQ(buttonState("MA_HELP"), shown() ? "active" : "passive") << after;
  };
  for (const char* close : {"OB_OK", "OB_CLOSE"}) {
    clickOn("MA_HELP");
    EXPECT_TRUE(main->organizer().optionsInUse()) << "one click opens Options";
    expectInStep("opened");
    clickOn(close);
    EXPECT_FALSE(shown()) << close;
    expectInStep(close);
  }
  clickOn("MA_HELP");
  const plat::Point about = centreOf("OB_ABOUT");
  script("click " + std::to_string(about.x) + " " + std::to_string(about.y) + "\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  ASSERT_TRUE(main->state().AboutPageShown);
  expectInStep("the about page");
  script("move " + std::to_string(about.x - 120) + " " + std::to_string(about.y - 100) + "\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  ASSERT_FALSE(shown());
  expectInStep("the about page gone");
  clickOn("MA_HELP");
  EXPECT_TRUE(main->organizer().optionsInUse()) << "one click opens Options after the about page";
  expectInStep("opened again");
}

namespace {

// The about page lies over whatever shows and goes without changing it.
class AboutPageOver : public OptionsAndKeysTest, public ::testing::WithParamInterface<Installation> {
 protected:
  std::set<std::string> scenesShown() {
    MCAppMaster2& m = *main->appMaster();
    std::set<std::string> shown;
    for (int32_t i = 1; i <= m.GetSceneNumber(); ++i) {
      SceneWindow* w = m.sceneWindow(i);
      if (w != nullptr && plat::gui::ws().isShown(static_cast<plat::gui::Hwnd>(w->hWnd())))
        shown.insert(m.GetSceneName(i));
    }
    return shown;
  }
  // A click on a page tab, when the page that carries it shows.
  void clickIfShown(const std::string& element) {
    MCAppMaster2& m = *main->appMaster();
    const int32_t index = m.GetElementIndex(element);
    if (index > 0 && scenesShown().count(m.ElementRecords[std::size_t(index)]->scene) != 0) clickOn(element);
  }
};
INSTANTIATE_TEST_SUITE_P(Installations, AboutPageOver, ::testing::ValuesIn(kBothInstallations), installationName);

// Each scene with each of its pages comes back as it was when the about page
// opened over it (from the options) and went with the mouse.
TEST_P(AboutPageOver, ClosingItGivesBackTheSceneAndPageBeneath) {
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  const struct {
    const char* button;  // the main scene's scene button
    const char* tab;     // the tab that leads to the page, on the scene's other page ("": none)
    const char* page;    // the scene or page that shows
  } cases[] = {
      {"MA_MAIN", "", "MAIN"},
      {"MA_MIXER", "MX_EFF_BOOSTER", "MIXERBOOSTER"},
      {"MA_MIXER", "MX_BO_FXBOX", "MIXEREFFECTS"},
      {"MA_FXSTUDIO", "FX_FXTIME", "TIME"},
      {"MA_FXSTUDIO", "FX_FXEQ", "EQ"},
      {"MA_GROOVEGENERATOR", "DM_GG_DRUMPADS", "DRUMPADS"},
      {"MA_GROOVEGENERATOR", "DP_GG_MATRIX", "DRUMMATRIX"},
      {"MA_RECORDINGSTUDIO", "RS_REC_GRABBING", "RECORDINGGRAB"},
      {"MA_RECORDINGSTUDIO", "RS_GRAB_RECORDING", "RECORDINGREC"},
      {"MA_HYPERGENERATOR", "", "HYPERGENERATOR"},
      {"MA_CHORDGENERATOR", "", "NOISEGENERATOR"},
  };
  repeated(2, [&](int) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.page);
      clickOn(c.button);
      if (*c.tab) clickIfShown(c.tab);
      const std::set<std::string> before = scenesShown();
      const std::string scene = main->organizer().actualScene();
      ASSERT_EQ(before.count(c.page), 1u);
      clickOn("MA_HELP");
      const plat::Point about = centreOf("OB_ABOUT");
      script("click " + pointText(about) + "\nwait 100\n");
      ASSERT_TRUE(runFor(300));
      ASSERT_TRUE(main->state().AboutPageShown);
      std::set<std::string> over = before;
      over.insert("IMPRESSUM");
      EXPECT_EQ(scenesShown(), over);
      script("move " + pointText({about.x - 120, about.y - 100}) + "\nwait 100\n");
      ASSERT_TRUE(runFor(300));
      ASSERT_FALSE(main->state().AboutPageShown);
      EXPECT_EQ(scenesShown(), before);
      EXPECT_EQ(main->organizer().actualScene(), scene);
    }
  });
}

}  // namespace
