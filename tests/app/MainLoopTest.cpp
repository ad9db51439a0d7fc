// One pass of the main loop at a time: the order of its checks, the first
// pass, the flag words that count only at 1, quicktips off, the held mouse
// button, the generator on screen, the CD title list across the clock's
// wrap-around, and the exit flag.
#include "app/MainModuleFixture.h"

using namespace programtest;

namespace {

class MainLoopTest : public MainModuleTest {
 protected:
  void SetUp() override {
    MainModuleTest::SetUp();
    // Each call of a pass is noted instead of made, but those a test lets run.
    passStep = [this](std::string_view call) {
      if (onCall && onCall(call)) return true;
      log.emplace_back(call);
      return false;
    };
    // The first pass has run, so the requests stay quiet unless a test raises them.
    state().FirstPassDone = true;
  }
  qb_Arranger& arranger() { return controller<qb_Arranger>(); }
  EngineFlagWords& flags() { return main->services().proxy.appState().Flags; }
  Log pass() {
    log.clear();
    EXPECT_TRUE(main->LoopPass());
    return log;
  }
  static bool has(const Log& l, const std::string& entry) { return std::find(l.begin(), l.end(), entry) != l.end(); }
  // Sees a call before it is noted; true makes it unnoted, as the program makes it.
  std::function<bool(std::string_view call)> onCall;
};

TEST_F(MainLoopTest, AnIdlePassShowsThePositionAndKeepsTheRestQuiet) {
  EXPECT_EQ(pass(), (Log{"ShowPlayPosition", "UpdateEngineWindows", "FollowPlayback", "OrganizeMatrixStop",
                         "OrganizeWindButtons", "AnimateEffectLeds"}));
  EXPECT_EQ(state().LoopTime, plat::clock::now());
}

TEST_F(MainLoopTest, TheFirstPassAppliesTheCurrentMixInTheSamePass) {
  state().FirstPassDone = false;
  const Log first = pass();
  EXPECT_EQ(first.front(), "MixPersistenzenUebernehmen");
  EXPECT_TRUE(state().FirstPassDone);
  EXPECT_FALSE(state().SoundBlockCheckRequest);
  // The handler clears the request; until it does, it runs on every pass.
  state().ApplyMixSettingsRequest = false;
  EXPECT_FALSE(has(pass(), "MixPersistenzenUebernehmen"));
  main->FindSoundBlockB();
  EXPECT_TRUE(has(pass(), "MixPersistenzenUebernehmen"));
}

TEST_F(MainLoopTest, EveryRaisedFlagWordReachesItsHandlerInTheOrderOfThePass) {
  state().QuicktipsOn = true;
  for (EngineFlagWords::Word* w :
       {&flags().Drop, &flags().DragStart, &flags().ClipClicked, &flags().ArchiveMenu, &flags().ArrangerMouse2,
        &flags().ArrangerMouse1, &flags().ArrangerMouse3, &flags().ArchiveMouse2, &flags().ArchiveMouse1,
        &flags().ArchiveSample, &flags().NewBar, &flags().NewTrack, &flags().ShownNumber})
    w->store(1);
  state().VolumePopupShown = true;
  const Log l = pass();
  EXPECT_EQ(Log(l.begin() + 2, l.begin() + 19),
            (Log{"OrganizeArchiveDrop", "OrganizeArchiveDrag", "ShowClipVolumeScroller", "AutoHideVolumeScroller",
                 "CallArchiveContextMenu", "HideVolumeScroller", "OrganizeSceneMouse", "ClearArrangerMouseFlag",
                 "HideVolumeScroller", "HideVolumeScrollerOnRelease", "PreListenArchiveSample", "FollowNewBar",
                 "FollowNewTrack", "OrganizeQuicktip", "ShowBarBeatReadout", "FollowPlayback", "OrganizeMatrixStop"}));
}

// The features' checks run at four points among the main module's, each
// point in the feature table's order; one that answers nothing or fails
// keeps none after it from its turn.
TEST_F(MainLoopTest, EachPointOfThePassReachesEveryFeatureInTheTablesOrder) {
  LoopProbes probes(main->features(), log);
  Log seen;
  for (const std::string& entry : pass())
    if (entry.find(" pass ") != std::string::npos || entry.rfind("Organize", 0) == 0 || entry == "AnimateEffectLeds")
      seen.push_back(entry);
  EXPECT_EQ(seen, (Log{"first pass 0", "failing pass 0", "last pass 0", "OrganizeMatrixStop", "OrganizeWindButtons",
                       "first pass 1", "failing pass 1", "last pass 1", "AnimateEffectLeds", "first pass 2",
                       "failing pass 2", "last pass 2", "first pass 3", "failing pass 3", "last pass 3"}));
}

TEST_F(MainLoopTest, DropAndDragStartCountOnlyAtOne) {
  for (int32_t value : {-1, 2}) {
    flags().Drop.store(value);
    flags().DragStart.store(value);
    const Log l = pass();
    EXPECT_FALSE(has(l, "OrganizeArchiveDrop")) << value;
    EXPECT_FALSE(has(l, "OrganizeArchiveDrag")) << value;
  }
  flags().ClipClicked.store(-1);  // the other words count whenever they are not 0
  EXPECT_TRUE(has(pass(), "ShowClipVolumeScroller"));
}

TEST_F(MainLoopTest, QuicktipRequestsAreDroppedWhileQuicktipsAreOff) {
  flags().QuickTip.store(1);
  state().QuicktipsOn = false;
  EXPECT_FALSE(has(pass(), "OrganizeQuicktip"));
  EXPECT_EQ(EngineFlagWords::peek(flags().QuickTip), 0);
  flags().QuickTip.store(-1);
  state().QuicktipsOn = true;
  EXPECT_TRUE(has(pass(), "OrganizeQuicktip"));
  EXPECT_EQ(EngineFlagWords::peek(flags().QuickTip), -1);
}

TEST_F(MainLoopTest, TheArchiveReleaseWaitsForTheLeftButtonToComeUp) {
  flags().ArchiveMouse1.store(1);
  plat::gui::ws().injectMouseButton(plat::gui::button::Left, true);
  EXPECT_FALSE(has(pass(), "HideVolumeScrollerOnRelease"));
  plat::gui::ws().injectMouseButton(plat::gui::button::Left, false);
  EXPECT_TRUE(has(pass(), "HideVolumeScrollerOnRelease"));
}

struct Playhead {
  const char* scene;
  bool hyper, bass, noise, groove, arrangerPlays;
  const char* expected;  // "" for none
};

TEST_F(MainLoopTest, OnlyTheGeneratorOnScreenMovesItsPlayhead) {
  onCall = [](std::string_view call) { return call == "FollowPlayback"; };
  state().SceneHyperGenerator = "HYPERGENERATOR";
  state().SceneBassGenerator = "BASSGENERATOR";
  state().SceneNoiseGenerator = "NOISEGENERATOR";
  state().SceneDrumMatrix = "DRUMMATRIX";
  const Playhead cases[] = {
      {"HYPERGENERATOR", false, true, true, true, true, "FollowPlayback qb_HyperGenerator"},
      {"hypergenerator", true, false, false, false, false, "FollowPlayback qb_HyperGenerator"},
      {"HYPERGENERATOR", false, true, true, true, false, ""},
      {"BASSGENERATOR", true, false, false, false, true, "FollowPlayback qb_BassGenerator"},
      {"NOISEGENERATOR", false, false, false, false, true, ""},  // the noise generator does not follow the arrangement
      {"NOISEGENERATOR", false, false, true, false, false, "FollowPlayback qb_NoiseGenerator"},
      {"DRUMMATRIX", false, false, false, true, false, "FollowPlayback qb_DrumMatrix"},
      {"MAIN", true, true, true, true, true, ""},
  };
  for (const Playhead& c : cases) {
    organizer.scene = c.scene;
    controller<qb_HyperGenerator>().matrixPlay = c.hyper;
    controller<qb_BassGenerator>().matrixPlay = c.bass;
    controller<qb_NoiseGenerator>().matrixPlay = c.noise;
    controller<qb_DrumMatrix>().matrixPlay = c.groove;
    arranger().isPlaying = c.arrangerPlays;
    Log follows;
    for (const std::string& entry : pass())
      if (entry.rfind("Follow", 0) == 0) follows.push_back(entry);
    EXPECT_EQ(follows, *c.expected ? Log{c.expected} : Log{}) << c.scene;
  }
}

TEST_F(MainLoopTest, TheCdTitleListIsRefreshedEveryTwoSecondsAcrossTheClocksWrap) {
  auto& studio = controller<qb_RecordingStudio>();
  state().SceneRecordingStudio = "RECORDINGSTUDIO";
  organizer.scene = "RECORDINGSTUDIO";
  studio.actualSubScene = "RecordingGrab";
  // The play position's pause is left out with the other calls: the clock moves only when the test says so.
  plat::clock::useFakeClock(0xFFFFFF00u);  // 256 ms before the 32-bit clock wraps
  // The start value 0 is due at once, whatever the clock says.
  pass();
  EXPECT_EQ(studio.check, 0xFFFFFF00u + 2000);  // wrapped to a small number
  const uint32_t next = studio.check;
  plat::clock::advance(1000);
  pass();
  EXPECT_EQ(studio.check, next) << "refilled a second after, across the wrap";
  plat::clock::advance(1001);
  pass();
  EXPECT_EQ(studio.check, plat::clock::now() + 2000);
  // Not on the other sub-scene.
  studio.actualSubScene = "RECORDINGREC";
  plat::clock::advance(5000);
  const uint32_t kept = studio.check;
  pass();
  EXPECT_EQ(studio.check, kept);
}

TEST_F(MainLoopTest, AnExitFlagRaisedDuringAPassEndsTheLoopBeforeTheNextTick) {
  onCall = [this](std::string_view call) {
    if (call == "UpdateEngineWindows") state().ExitFlag = true;
    return false;
  };
  const Log l = pass();
  EXPECT_EQ(l.back(), "AnimateEffectLeds");  // the rest of that pass still ran
  log.clear();
  EXPECT_FALSE(main->LoopPass());
  EXPECT_TRUE(log.empty());
}

TEST_F(MainLoopTest, TheSoftScrollIsTurnedOnOnceTheLeftButtonIsUp) {
  arranger().ichScrolleHorizontal = true;
  plat::gui::ws().injectMouseButton(plat::gui::button::Left, true);
  pass();
  EXPECT_TRUE(arranger().ichScrolleHorizontal);
  plat::gui::ws().injectMouseButton(plat::gui::button::Left, false);
  pass();
  EXPECT_FALSE(arranger().ichScrolleHorizontal);
}

TEST_F(MainLoopTest, TheLoopPreparationSetsItsStartValues) {
  arranger().vertScrollVal = 2.5;
  main->InitLoopState();
  EXPECT_EQ(state().EngineTextBuffer, std::string(513, ' '));
  EXPECT_EQ(state().DragStartX, -1000);
  EXPECT_EQ(state().CurrentBar, 1);
  EXPECT_EQ(state().LastStreamedSamples, 1);
  EXPECT_EQ(controller<qb_Mixer>().mixerOffset, 2);  // halves go to even
  EXPECT_EQ(state().HyperMatrixState.size(), 401u);
  EXPECT_EQ(state().GrooveMatrixState.size(), 257u);
}

}  // namespace
