// The main loop's part of the generators' step matrices: the groove pattern
// copied into its element, the playheads of the groove that plays, the end of
// a one-bar preview, and the stop of playback and playheads; the hyper and
// bass patterns copied into theirs with the sound name shown.
#include "app/GeneratorMatrices.h"

#include <gtest/gtest.h>

#include "control/StepMatrix.h"
#include "engine/qb_AudioProxy.h"
#include "features/generators/qb_BassGenerator.h"
#include "features/generators/qb_HyperGenerator.h"
#include "features/groove/GrooveFixture.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "skin/scenes/SceneOwnerRows.h"
#include "support/kit/FeatureWorld.h"

using namespace groovetest;

namespace {

// GeneratorMatrices runs here against the fixture's groove controllers and a skin that logs its
// calls. SetUp replaces the feature rows so that DRUMMATRIX has an owner; each test then drives m
// and reads what reached the skin through matrixCalls.
class GrooveMatrices : public GrooveFixture {
 protected:
  void SetUp() override {
    GrooveFixture::SetUp();
    // Which generator's scene shows is what the program's rows say.
    app.features.clear();
    scenestest::addOwner(app.features, "qb_Arranger", *arranger);
    scenestest::addOwner(app.features, "qb_DrumPads", *pads);
    scenestest::addOwner(app.features, "qb_DrumMatrix", *matrix);
    // Called from SetUp and not from a constructor, so a derived fixture's override is reached and
    // its controller members already exist.
    addMoreOwners();
    scenestest::addOtherRows(app.features);
    organizer.scene = "DRUMMATRIX";
    // Calls logged during set-up would otherwise turn up in a test's first matrixCalls.
    skin.log.clear();
  }
  virtual void addMoreOwners() {}
  // The cells set, playheads moved and stopped since the last look.
  std::vector<std::string> matrixCalls() {
    std::vector<std::string> c;
    // The predicate both collects and removes: a line that starts with one of the three names is
    // copied to c and erased, so a second look returns only newer calls. Other lines, such as
    // UB_ResetDrumMatrix, stay in the log.
    std::erase_if(skin.log, [&c](const std::string& line) {
      for (const char* member : {"SetDrumMatrixElement ", "PlayMe ", "StopMe "})
        if (line.rfind(member, 0) == 0) return c.push_back(line), true;
      return false;
    });
    return c;
  }
  // Constructed with the fixture, before SetUp has registered an owner, so the owner has to be
  // looked up at each call and not once at construction.
  GeneratorMatrices m{app, world.services().proxy};
};

TEST_F(GrooveMatrices, ThePatternIsCopiedOnlyAsSixteenSteps) {
  // A cell's index is row * 16 + step, both from zero, while the skin call names the step first
  // and then the row, both from one: index 19 is row 1, step 3 and comes out as 4,2. The buffer
  // has one element more than the 16 by 16 cells, and the 256 expected calls show that it is not
  // copied.
  std::vector<int32_t> buffer(257, 0);
  buffer[0] = 1;        // row 1, step 1
  buffer[16 + 3] = 13;  // row 2, step 4
  stepmatrix::fill(skin, matrix->MATRIX_I, buffer, 16, 16);
  const auto calls = matrixCalls();
  ASSERT_EQ(calls.size(), 256u);
  EXPECT_EQ(calls[0], "SetDrumMatrixElement DM_MATRIX 1,1=1");
  EXPECT_EQ(calls[16 + 3], "SetDrumMatrixElement DM_MATRIX 4,2=13");
  EXPECT_EQ(skin.calls("UB_").back(), "UB_ResetDrumMatrix " + std::to_string(index("DM_MATRIX")));
  stepmatrix::fill(skin, matrix->MATRIX_I, buffer, 16, 12);
  EXPECT_TRUE(matrixCalls().empty()) << "another width leaves the matrix cleared";
}

TEST_F(GrooveMatrices, AReportedChangeIsTakenOverWhileTheSceneIsShown) {
  EngineFlagWords& flags = world.services().proxy.appState().Flags;
  world.services().proxy.R_GroovePadInMatrixToggle(2, 5, 1);
  organizer.scene = "MIXER";
  // The flag is raised by hand as the report of a change. On MIXER the pass must leave it
  // standing: if it were taken there, the later pass on DRUMMATRIX would find nothing reported and
  // the change would not be shown.
  flags.SceneClipGroove.store(1);
  m.UpdateGeneratorMatrix();
  EXPECT_TRUE(matrixCalls().empty());
  EXPECT_EQ(EngineFlagWords::peek(flags.SceneClipGroove), 1) << "kept for when the scene is shown";
  organizer.scene = "DRUMMATRIX";
  m.UpdateGeneratorMatrix();
  const auto calls = matrixCalls();
  ASSERT_EQ(calls.size(), 256u);
  EXPECT_EQ(calls[2 * 16 + 5], "SetDrumMatrixElement DM_MATRIX 6,3=1");
  EXPECT_EQ(EngineFlagWords::peek(flags.SceneClipGroove), 0);
}

// Each pass asks the engine to redraw the views of the scene shown: the 3D
// view alone when it fills the screen, the sample list while the pool is open.
TEST_F(GrooveMatrices, EachPassUpdatesTheEngineViewsOfTheSceneShown) {
  // Full-screen ANIMATOR drops the sample list even with the pool open, and FXBOX gets the list
  // without an arranger redraw. The lower-case main shows that a scene name is matched in any
  // case.
  const struct {
    const char* scene;
    bool fullScreen, pool;
    std::vector<std::string> words;
  } cases[] = {
      {"ANIMATOR", false, false, {"Update3D", "UpdateArranger"}},
      {"ANIMATOR", true, true, {"Update3D"}},
      {"main", false, true, {"UpdateArranger", "UpdateSampleWindow"}},
      {"MIXER", false, false, {"UpdateArranger"}},
      {"HYPERGENERATOR", false, false, {"UpdateArranger"}},
      {"DRUMMATRIX", false, true, {"UpdateArranger", "UpdateSampleWindow"}},
      {"FXBOX", false, true, {"UpdateSampleWindow"}},
      {"VOICEGENERATOR", false, false, {}},
  };
  // Recording is a switch of the platform layer that outlasts this test, so it is turned off and
  // emptied at the end. The loop checks with EXPECT, which does not return early, so those closing
  // lines are reached after a failure too.
  plat::audioengine::recordCalls(true);
  for (const auto& c : cases) {
    organizer.scene = c.scene;
    organizer.pool = c.pool;
    app.state.FullScreen3D = c.fullScreen;
    plat::audioengine::clearRecordedCalls();
    m.UpdateEngineWindows();
    std::vector<std::string> words;
    // The command word starts at position 17, the length of "SendProxyCommand,", and ends at the
    // next comma: "SendProxyCommand,Update3D,0" gives Update3D.
    for (const std::string& call : plat::audioengine::recordedCalls())
      if (call.rfind("SendProxyCommand,", 0) == 0) words.push_back(call.substr(17, call.find(',', 17) - 17));
    EXPECT_EQ(words, c.words) << c.scene << (c.fullScreen ? " full screen" : "") << (c.pool ? " with the pool" : "");
  }
  plat::audioengine::recordCalls(false);
  plat::audioengine::clearRecordedCalls();
}

// The end of a preview takes two steps: FollowPlayback stops the engine and raises matrixStop,
// then OrganizeMatrixStop stops the playheads, puts DM_PLAY out and clears both flags.
TEST_F(GrooveMatrices, APreviewEndsAfterOneBar) {
  toggle("DM_PLAY", "active");
  ASSERT_TRUE(matrix->matrixPlay);
  double start = 0;
  world.services().proxy.R_GetOfflinePlayPos(start);
  EXPECT_EQ(matrix->playStart, start);
  plat::clock::advance(500);
  m.FollowPlayback();
  const auto calls = matrixCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].rfind("PlayMe DM_TAKTLEISTE ", 0), 0u);
  EXPECT_EQ(calls[1].rfind("PlayMe DM_MATRIX ", 0), 0u);
  EXPECT_FALSE(matrix->matrixStop);

  plat::clock::advance(10000);
  // The result is unused; the call empties the engine's record, so the list checked below holds
  // only what the second FollowPlayback sent.
  engineCalls();
  m.FollowPlayback();
  EXPECT_TRUE(matrix->matrixStop);
  EXPECT_EQ(matrixCalls(), std::vector<std::string>{}) << "no playhead once the bar is over";
  EXPECT_EQ(engineCalls(), (Calls{"GetOfflinePlayPos,out", "MainPlay,0"}));

  m.OrganizeMatrixStop();
  EXPECT_EQ(matrixCalls(), (std::vector<std::string>{"StopMe DM_MATRIX", "StopMe DM_TAKTLEISTE"}));
  EXPECT_EQ(state("DM_PLAY"), "passive");
  EXPECT_FALSE(matrix->matrixStop);
  EXPECT_FALSE(matrix->matrixPlay);
}

// The position is measured from the arranger's playStart, 0 - (-5.0) = 5. DM_PLAY was not pressed
// here: the song playing is enough to move both playheads.
TEST_F(GrooveMatrices, WithTheSongPlayingThePlayheadFollowsTheSong) {
  arranger->isPlaying = true;
  arranger->playStart = -5.0;  // the song position is 0 here: five beats since the start
  m.FollowPlayback();
  EXPECT_EQ(matrixCalls(), (std::vector<std::string>{"PlayMe DM_TAKTLEISTE 5 4", "PlayMe DM_MATRIX 5 4"}));
}

TEST_F(GrooveMatrices, StoppingTheSongStopsTheGrooveOnItsScene) {
  toggle("DM_PLAY", "active");
  engineCalls();
  m.StopGenerators();
  EXPECT_FALSE(matrix->matrixPlay);
  EXPECT_TRUE(matrix->matrixStop);
  EXPECT_EQ(state("DM_PLAY"), "passive");
  EXPECT_EQ(engineCalls(), Calls{"GroovePlay,0"});
  organizer.scene = "MIXER";
  // Lowered by hand, so that finding it still down after the second call proves the groove was
  // left alone.
  matrix->matrixStop = false;
  m.StopGenerators();
  EXPECT_FALSE(matrix->matrixStop) << "on another scene only a playing noise generator stops";
}

// The hyper and bass scenes beside the groove's.
class SynthMatrices : public GrooveMatrices {
 protected:
  // The base SetUp registers hyper and bass through addMoreOwners. The element names join the
  // skin's list before index() and FirstInit run, since the tests expect calls on HG_MATRIX and
  // BG_MATRIX by name.
  void SetUp() override {
    GrooveMatrices::SetUp();
    for (const char* n : {"HG_MATRIX", "BG_MATRIX", "MA_DISPLAY_NAME"}) skin.names.emplace_back(n);
    arranger->DISPLAY_NAME_I = index("MA_DISPLAY_NAME");
    hyper.FirstInit();
    bass.FirstInit();
  }
  void addMoreOwners() override {
    scenestest::addOwner(app.features, "qb_HyperGenerator", hyper);
    scenestest::addOwner(app.features, "qb_BassGenerator", bass);
  }
  qb_HyperGenerator hyper{app};
  qb_BassGenerator bass{app};
};

TEST_F(SynthMatrices, AReportedPatternIsTakenOverOnItsOwnSceneWithTheSoundName) {
  // One entry per generator, with the engine call that changes a key held as a member pointer, so
  // that one loop serves both.
  struct Case {
    const char* scene;
    const char* element;
    int32_t displayRecord;
    std::atomic<int32_t>* flag;
    int32_t (qb_AudioProxy::*toggle)(int32_t, int32_t, int32_t);
  };
  EngineFlagWords& flags = world.services().proxy.appState().Flags;
  const Case cases[] = {
      {"HYPERGENERATOR", "HG_MATRIX", 5, &flags.SceneClipHyper, &qb_AudioProxy::R_HyperKeyToggle},
      {"BASSGENERATOR", "BG_MATRIX", 6, &flags.SceneClipBass, &qb_AudioProxy::R_BassKeyToggle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    (world.services().proxy.*c.toggle)(3, 5, 1);
    app.state.DisplayTexts[static_cast<std::size_t>(c.displayRecord)].NameText = "Deep line";
    organizer.scene = "MIXER";
    c.flag->store(1);
    m.UpdateGeneratorMatrix();
    EXPECT_TRUE(matrixCalls().empty());
    EXPECT_EQ(EngineFlagWords::peek(*c.flag), 1) << "kept for when the scene is shown";

    organizer.scene = c.scene;
    m.UpdateGeneratorMatrix();
    const auto calls = matrixCalls();
    ASSERT_EQ(calls.size(), 25u * 16u) << "25 keys";
    // Key 3 and step 5 from zero make index 3 * 16 + 5 = 53, named 6,4 in the call.
    EXPECT_EQ(calls[3 * 16 + 5], std::string("SetDrumMatrixElement ") + c.element + " 6,4=1");
    EXPECT_EQ(EngineFlagWords::peek(*c.flag), 0);
    EXPECT_EQ(skin.labels[index("MA_DISPLAY_NAME")].text, "DEEP LINE") << "the name kept, in capitals";

    // The pass before took the flag down, so this one copies nothing; RefreshMatrixDisplays copies
    // without needing the flag.
    m.UpdateGeneratorMatrix();
    EXPECT_TRUE(matrixCalls().empty()) << "nothing reported since";
    m.RefreshMatrixDisplays();
    EXPECT_EQ(matrixCalls().size(), 25u * 16u) << "a scene switch copies it again";
  }
}

// Which generator a pass, a scene switch or the song's stop reaches: the
// owner of the scene shown, by the program's rows; the song's stop, when that
// owner stops nothing, reaches one that plays unseen.
class GeneratorDispatch : public ::testing::Test, public kit::FeatureWorld {
 protected:
  struct Generator : FeatureController {
    Generator(std::vector<std::string>& log, const char* name) : log(log), name(name) {}
    void ShowEnginePattern(bool reportedOnly) override {
      log.push_back(name + (reportedOnly ? " reported" : " copied"));
    }
    bool FollowPlayback(bool songPlays) override {
      log.push_back(name + (songPlays ? " follows the song" : " follows"));
      return true;
    }
    bool StopWithSong(bool onItsScene) override {
      log.push_back(name + (onItsScene ? " stops" : " asked unseen"));
      // True on its own scene even when nothing plays. A true answer ends the search, so with
      // HYPERGENERATOR shown a playing noise generator is not asked.
      return onItsScene || plays;
    }
    bool EndStoppedPlayheads() override {
      if (stopped) log.push_back(name + " ends");
      return stopped;
    }
    std::vector<std::string>& log;
    std::string name;
    bool plays = false, stopped = false;
  };
  // Registered in the order hyper, noise, groove, which is the order in which the tests expect
  // unseen generators to be asked.
  void SetUp() override {
    scenestest::addOwner(app.features, "qb_HyperGenerator", hyper);
    scenestest::addOwner(app.features, "qb_NoiseGenerator", noise);
    scenestest::addOwner(app.features, "qb_DrumMatrix", groove);
    scenestest::addOtherRows(app.features);
  }
  std::vector<std::string> log;
  Generator hyper{log, "hyper"}, noise{log, "noise"}, groove{log, "groove"};
  GeneratorMatrices m{app, world.services().proxy};
};

TEST_F(GeneratorDispatch, TheScenesOwnerIsTheGeneratorReached) {
  // On MIXER with noise playing, hyper answers false, noise answers true and groove is not asked;
  // with nothing playing all three are. FollowPlayback has no such search: on MIXER it reaches
  // none, even while noise plays.
  const struct {
    const char* scene;
    void (GeneratorMatrices::*call)();
    bool noisePlays;
    std::vector<std::string> reached;
  } cases[] = {
      {"hypergenerator", &GeneratorMatrices::UpdateGeneratorMatrix, false, {"hyper reported"}},
      {"DRUMMATRIX", &GeneratorMatrices::RefreshMatrixDisplays, false, {"groove copied"}},
      {"MAIN", &GeneratorMatrices::RefreshMatrixDisplays, false, {}},
      {"NOISEGENERATOR", &GeneratorMatrices::FollowPlayback, false, {"noise follows"}},
      {"MIXER", &GeneratorMatrices::FollowPlayback, true, {}},
      {"HYPERGENERATOR", &GeneratorMatrices::StopGenerators, true, {"hyper stops"}},
      {"MIXER", &GeneratorMatrices::StopGenerators, true, {"hyper asked unseen", "noise asked unseen"}},
      {"MIXER",
       &GeneratorMatrices::StopGenerators,
       false,
       {"hyper asked unseen", "noise asked unseen", "groove asked unseen"}},
      // The pattern a pass takes over comes with the engine's redraw of the generator's track.
      {"BASSGENERATOR", &GeneratorMatrices::UpdateEngineWindows, false, {}},
      {"DRUMMATRIX", &GeneratorMatrices::UpdateEngineWindows, false, {"groove reported"}},
  };
  for (const auto& c : cases) {
    organizer.scene = c.scene;
    noise.plays = c.noisePlays;
    log.clear();
    (m.*c.call)();
    EXPECT_EQ(log, c.reached) << c.scene;
  }
}

TEST_F(GeneratorDispatch, OneStoppedGeneratorEndsItsPlayheadsEachPass) {
  // hyper answers false without a log line, then noise answers true and ends the pass, so groove
  // waits until noise is done. The log is not cleared in between, hence the second list repeats
  // the first entry.
  noise.stopped = groove.stopped = true;
  m.OrganizeMatrixStop();
  EXPECT_EQ(log, std::vector<std::string>{"noise ends"});
  noise.stopped = false;
  m.OrganizeMatrixStop();
  EXPECT_EQ(log, (std::vector<std::string>{"noise ends", "groove ends"}));
}

}  // namespace
