// The arranger's transport, view scrolling and level meters, on the demo
// main scene with its transport group.
#include "ArrangerFixture.h"
#include "engine/qb_WavPlayer.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/generators/qb_BassGenerator.h"
#include "features/generators/qb_HyperGenerator.h"
#include "features/groove/qb_DrumMatrix.h"
#include "features/video/qb_3DStudio.h"

using namespace arrangertest;

namespace {

// Addresses the skin's controls by name: index() turns a name into the number that master takes. A
// button's state is set apart from the command, since the arranger judges a click by the state the
// button already has when the command arrives.
class ArrangerTransport : public ArrangerFixture {
 protected:
  void setState(const std::string& name, const char* state) { master->SetButtonStateSilent(index(name), state, false); }
  int32_t value(const std::string& name) { return master->GetScrollerValue(index(name)); }
};

TEST_F(ArrangerTransport, PlayStartsTheEngineFromItsPosition) {
  songOfBars(4);
  plat::audioengine::AudioSeekToBar(2);
  plat::audioengine::clearRecordedCalls();
  setState("MA_PLAY", "active");  // as the click left it
  EXPECT_EQ(command("MA_PLAY"), 1);
  EXPECT_TRUE(arranger->isPlaying);
  // The seek counts bars from zero: bar 2 at four beats a bar is beat 8.
  EXPECT_EQ(arranger->playStart, 8.0) << "the position in beats when playback started";
  EXPECT_EQ(engineCalls({"MainPlay", "AudioMainLoop"}), std::vector<std::string>{"MainPlay,1"});
  EXPECT_EQ(skinWords.words.front(), "UB_MausUhr");
}

TEST_F(ArrangerTransport, PlayAfterLoopSendsTheLoopAgainFirst) {
  songOfBars(4);  // an empty song does not play
  setState("MA_LOOP", "active");
  EXPECT_EQ(command("MA_LOOP"), 1);
  EXPECT_TRUE(arranger->isLooping);
  setState("MA_PLAY", "active");
  command("MA_PLAY");
  // The first AudioMainLoop comes from the loop button, the second from play, which repeats it
  // ahead of MainPlay. Reading the calls also removes them, so the check after the loop is
  // switched off sees that one call alone.
  EXPECT_EQ(engineCalls({"MainPlay", "AudioMainLoop"}),
            (std::vector<std::string>{"AudioMainLoop,1,-1,-1", "AudioMainLoop,1,-1,-1", "MainPlay,1"}));
  setState("MA_LOOP", "passive");
  command("MA_LOOP");
  EXPECT_FALSE(arranger->isLooping);
  EXPECT_EQ(engineCalls({"AudioMainLoop"}), std::vector<std::string>{"AudioMainLoop,0,0,0"});
}

TEST_F(ArrangerTransport, PlayReleasedWhilePlayingStaysLitAndPlaying) {
  songOfBars(4);  // an empty song does not play
  setState("MA_PLAY", "active");
  command("MA_PLAY");
  // An empty filter drops everything recorded so far; otherwise the MainPlay of the first press
  // would still be there for the check at the end.
  engineCalls({});
  setState("MA_PLAY", "passive");  // a click on the lit button switched it off
  command("MA_PLAY");
  EXPECT_EQ(state("MA_PLAY"), "active");
  EXPECT_TRUE(arranger->isPlaying);
  EXPECT_TRUE(engineCalls({"MainPlay"}).empty());
}

// The counterpart of the test above: the same command on a dark button, but with nothing playing.
// Whether the button is lit again depends on isPlaying, not on the click.
TEST_F(ArrangerTransport, PlayReleasedAfterPlaybackStoppedStaysDark) {
  setState("MA_PLAY", "passive");
  command("MA_PLAY");
  EXPECT_EQ(state("MA_PLAY"), "passive");
  EXPECT_FALSE(arranger->isPlaying);
}

TEST_F(ArrangerTransport, StopEndsPlaybackDarkensPlayAndZeroesTheMeters) {
  setState("MA_PLAY", "active");
  command("MA_PLAY");
  // Both meters get a level first; the zeros expected below can then come from the stop alone.
  master->SetScrollerValueSilent(arranger->VOLUME_PEGEL01_I, 700, false);
  master->SetScrollerValueSilent(arranger->VOLUME_PEGEL02_I, 600, false);
  engineCalls({});
  EXPECT_EQ(command("MA_STOP"), 1);
  EXPECT_FALSE(arranger->isPlaying);
  EXPECT_EQ(state("MA_PLAY"), "passive");
  EXPECT_EQ(engineCalls({"MainPlay"}), std::vector<std::string>{"MainPlay,0"});
  EXPECT_EQ(mainModule.log, std::vector<std::string>{"StopGenerators"});
  EXPECT_EQ(value("MA_VOLUME_PEGEL01"), 0);
  EXPECT_EQ(value("MA_VOLUME_PEGEL02"), 0);
}

TEST_F(ArrangerTransport, StopEndsThePoolsPreListenExceptOnThe3DStudio) {
  std::vector<std::string> mci;
  // Takes the place of the system's MCI command call: it notes each command text and returns 0,
  // MCI's code for success.
  qb_WavPlayer player(services().foundation, nullptr, [&](const char* c, char*, int32_t, int32_t) {
    mci.emplace_back(c);
    return 0;
  });
  arranger->poolPlayer = &player;
  // Pre-listening is stopped when the pool is open and the scene is not ANIMATOR. The third case
  // shows that the scene by itself is not enough.
  const struct {
    bool pool;
    const char* scene;
    bool stopped;
  } cases[] = {{true, "MAIN", true}, {true, "ANIMATOR", false}, {false, "MAIN", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    mci.clear();
    organizer.pool = c.pool;
    organizer.scene = c.scene;
    arranger->TuStop();
    EXPECT_EQ(!mci.empty() && mci.front() == "stop wAudio", c.stopped);
  }
}

// Clicks on the demo scene's transport: play, stop and play again, each
// through the transport group and the router.
TEST_F(ArrangerTransport, TransportGroupClicks) {
  songOfBars(4);  // an empty song does not play
  click("MA_PLAY");
  EXPECT_TRUE(arranger->isPlaying);
  EXPECT_EQ(state("MA_PLAY"), "active");
  click("MA_STOP");
  EXPECT_FALSE(arranger->isPlaying);
  EXPECT_EQ(state("MA_PLAY"), "passive");
  EXPECT_EQ(engineCalls({"MainPlay"}).back(), "MainPlay,0");
  click("MA_PLAY");
  EXPECT_TRUE(arranger->isPlaying);
  // A click on the lit play button releases it; the group stops the transport.
  click("MA_PLAY");
  // Sent as a bare command, a released play button would be lit again and play on, as
  // PlayReleasedWhilePlayingStaysLitAndPlaying shows. The way through the transport group is what
  // makes the release a stop.
  EXPECT_FALSE(arranger->isPlaying);
  EXPECT_EQ(state("MA_PLAY"), "passive") << "the dark button matches the stopped engine";
  EXPECT_EQ(engineCalls({"MainPlay"}).back(), "MainPlay,0");
}

// One jump by button. bars is the song's length, with 0 for an empty song. currentBar counts from
// 1 as the display does, while firstVisible, the left edge of the view, counts from 0.
struct JumpCase {
  const char* name;
  const char* button;
  double bars;
  int32_t currentBar;
  int32_t firstVisible;
};

class ArrangerJumps : public ArrangerTransport, public ::testing::WithParamInterface<JumpCase> {};

// The jump to the end sets the view's first bar to the current bar less FollowLead, but not below
// 0: bar 12 with 10 gives 2, bar 14 gives 4, bar 8 gives 0. The position set beforehand, bar 5
// with view 3, is no case's result, so a jump that did nothing would show.
TEST_P(ArrangerJumps, SeekTheEngineAndScrollTheView) {
  const JumpCase& c = GetParam();
  app.state.FollowLead = 10;
  app.state.CurrentBar = 5;
  app.state.ViewFirstBar = 3;
  if (c.bars > 0) songOfBars(c.bars);
  plat::audioengine::clearRecordedCalls();
  EXPECT_EQ(command(c.button), 1);
  EXPECT_TRUE(arranger->ichScrolleHorizontal);
  EXPECT_EQ(app.state.CurrentBar, c.currentBar);
  EXPECT_EQ(app.state.ViewFirstBar, c.firstVisible);
  // The engine counts bars from 0 and the display from 1, so bar 12 is sought as 11. The jump
  // seeks playback twice and then moves the engine's view by SeekToBar to the first visible bar.
  const std::string seekTo = plat::text::numberToText(c.currentBar - 1);
  const std::string view = plat::text::numberToText(c.firstVisible);
  EXPECT_EQ(engineCalls({"AudioSeekToBar", "SeekToBar"}),
            (std::vector<std::string>{"AudioSeekToBar," + seekTo, "AudioSeekToBar," + seekTo, "SeekToBar," + view}));
  EXPECT_EQ(app.state.DisplayTexts[1].PosText, "Bar " + std::to_string(c.currentBar));
}

// Half bars go to the even neighbour, 12.5 to 12 and 13.5 to 14. The names become part of the test
// names, so GoogleTest needs them unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(StartAndEnd, ArrangerJumps,
                         ::testing::Values(JumpCase{"StartOfAnyMix", "MA_START", 12, 1, 0},
                                           JumpCase{"EndOfTwelveBarsWithTenVisible", "MA_END", 12, 12, 2},
                                           JumpCase{"EndOfEightBars", "MA_END", 8, 8, 0},
                                           JumpCase{"EndOfTenBars", "MA_END", 10, 10, 0},
                                           JumpCase{"EndOfAnEmptyMixIsTheStart", "MA_END", 0, 1, 0},
                                           JumpCase{"HalfBarRoundsToEven", "MA_END", 12.5, 12, 2},
                                           JumpCase{"HalfBarRoundsUpToEven", "MA_END", 13.5, 14, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArrangerTransport, WindAndRewindHoldsStartOnceAndPausePlayback) {
  songOfBars(4);  // an empty song does not play
  setState("MA_PLAY", "active");
  command("MA_PLAY");
  plat::clock::advance(250);
  EXPECT_EQ(command("MA_REWIND"), 1);
  EXPECT_TRUE(app.state.FastRewind);
  EXPECT_EQ(app.state.NextStepTime, plat::clock::now());
  EXPECT_TRUE(app.state.ResumePlay);
  EXPECT_FALSE(arranger->isPlaying) << "the hold pauses the play state";
  // The second rewind comes 100 later. NextStepTime still holds the time of the first one, so a
  // repeated command does not put off the next step.
  plat::clock::advance(100);
  EXPECT_EQ(command("MA_REWIND"), 1);
  EXPECT_EQ(app.state.NextStepTime, plat::clock::now() - 100) << "a second command while held changes nothing";
  EXPECT_EQ(command("MA_WIND"), 1);
  EXPECT_TRUE(app.state.FastForward);
  EXPECT_EQ(mainModule.log, (std::vector<std::string>{"SeekBackwardFast", "SeekForwardFast"}));
}

TEST_F(ArrangerTransport, ScrollingMovesTheFollowingScrollersAndTheEngineViewOnce) {
  qb_3DStudio studio(app);
  qb_BassGenerator bass(app);
  qb_DrumMatrix matrix(app);
  qb_HyperGenerator hyper(app);
  // Stand-ins for the screens' scrollers: scrollers of the main scene.
  studio.SCROLL_HOR_I = index("MA_SAMPLEVOLUME_SCROLL");
  hyper.SCROLL_HOR_I = index("MA_VOLUME_SCROLL");
  app.features.add("qb_3DStudio", studio);
  app.features.add("qb_BassGenerator", bass);
  app.features.add("qb_DrumMatrix", matrix);
  app.features.add("qb_HyperGenerator", hyper);
  // The cases build on each other, because a scroller that is not moved keeps its last value.
  // After SAMPLEPOOL both stand at 6; the animator case moves the hyper generator to 7 and leaves
  // the studio at 6. With SAMPLEPOOL or noGL the engine gets none of the three calls.
  const struct {
    const char* scene;
    double bar;
    bool noGL;
    int32_t studioShows, hyperShows;
    std::vector<std::string> engine;
  } cases[] = {
      {"", 5, false, 5, 5, {"SeekToBar,5", "SendProxyCommand,UpdateArranger,0", "GetNewPositions,out,out"}},
      {"SAMPLEPOOL", 6, false, 6, 6, {}},
      {"animator", 7, false, 6, 7, {"SeekToBar,7", "SendProxyCommand,UpdateArranger,0", "GetNewPositions,out,out"}},
      {"", 8, true, 8, 8, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene + std::to_string(int(c.bar)));
    arranger->ScrollTracksSilent(c.scene, c.bar, c.noGL, false, true);
    EXPECT_EQ(value("MA_SAMPLEVOLUME_SCROLL"), c.studioShows);
    EXPECT_EQ(value("MA_VOLUME_SCROLL"), c.hyperShows);
    EXPECT_EQ(engineCalls({"SeekToBar", "SendProxyCommand", "GetNewPositions"}), c.engine);
  }
}

TEST_F(ArrangerTransport, MetersShowTheEnginesMasterLevelsAndTheStudiosOnItsScreen) {
  qb_SampleEditor editor(app);
  editor.LEVEL_I = index("MA_SAMPLEVOLUME_SCROLL");
  app.features.add("qb_SampleEditor", editor);
  songOfBars(4);
  setState("MA_PLAY", "active");
  command("MA_PLAY");
  plat::clock::advance(100);
  double left = 0, right = 0;
  // Read before the meters are drawn, with the clock at rest in between, so the arranger finds the
  // same levels.
  services().proxy.R_GetMasterVolume(left, right);
  ASSERT_GT(left, 0.0) << "the tone sounds under the playhead";
  master->SetScrollerValueSilent(editor.LEVEL_I, 333, false);
  arranger->ShowPegel(false);
  EXPECT_GT(value("MA_VOLUME_PEGEL01"), 0);
  EXPECT_EQ(value("MA_SAMPLEVOLUME_SCROLL"), 333) << "the studio's meter only on its screen";
  // The master levels go to the scrollers times ten, as whole numbers; the studio's own level
  // further down is shown without a factor.
  EXPECT_EQ(value("MA_VOLUME_PEGEL01"), plat::text::toInt32(left * 10));
  EXPECT_EQ(value("MA_VOLUME_PEGEL02"), plat::text::toInt32(right * 10));

  organizer.scene = "FXBOX";
  arranger->ShowPegel(false);
  EXPECT_EQ(value("MA_SAMPLEVOLUME_SCROLL"), plat::text::toInt32(services().proxy.R_GetEditorVolume()));
  arranger->ShowPegel(true);
  EXPECT_EQ(value("MA_SAMPLEVOLUME_SCROLL"), 0);
  EXPECT_EQ(value("MA_VOLUME_PEGEL01"), 0);
  EXPECT_EQ(value("MA_VOLUME_PEGEL02"), 0);
}

TEST_F(ArrangerTransport, SimulatedMetersMoveOnEveryFortiethCallOnly) {
  // Both meters are set back to 0 before each call, so a value other than 0 must come from that
  // very call. 120 calls hold exactly three turns of forty.
  std::vector<int> moved;
  for (int call = 1; call <= 120; ++call) {
    master->SetScrollerValueSilent(arranger->VOLUME_PEGEL01_I, 0, false);
    master->SetScrollerValueSilent(arranger->VOLUME_PEGEL02_I, 0, false);
    arranger->SimulierePegel();
    if (value("MA_VOLUME_PEGEL01") != 0 || value("MA_VOLUME_PEGEL02") != 0) moved.push_back(call);
  }
  EXPECT_EQ(moved, (std::vector<int>{40, 80, 120}));
}

// Before the start-up made the skin engine (or after a failed start) a click
// on play reaches the arranger with nothing to light: the play path asks the
// stand-in, whose button is never lit, and goes on.
TEST(ArrangerWithoutSkinEngine, PlayWhilePlayingLeavesTheTransportAlone) {
  // Covers both ways of counting as playing: isPlaying set, or paused with ResumePlay waiting. In
  // either case play is answered with 1 and changes neither isPlaying nor playStart.
  for (const bool resume : {false, true}) {
    testsupport::ProgramWorld world;
    AppContext app;
    app.services = &world.services();
    qb_Arranger arranger(app);
    arranger.PLAY_I = 7;
    arranger.isPlaying = !resume;
    app.state.ResumePlay = resume;
    EXPECT_EQ(arranger.TakeCommand("CMD", "", "MA_PLAY", arranger.PLAY_I, ""), 1) << resume;
    EXPECT_EQ(arranger.isPlaying, !resume) << resume;
    EXPECT_EQ(arranger.playStart, 0.0) << "no playback was started";
  }
}

}  // namespace
