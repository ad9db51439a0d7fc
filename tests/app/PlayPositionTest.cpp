// The play-position texts, the winds and the view follow, with the simulated
// engine where a play position is needed.
#include <gtest/gtest.h>

#include <vector>

#include "AppSkinFixture.h"
#include "EngineSide.h"
#include "app/PlayPosition.h"
#include "engine/qb_AudioProxy.h"
#include "features/arranger/qb_Arranger.h"
#include "features/mixer/qb_Mixer.h"
#include "foundation/FoundationContext.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "platform/gui/VirtualKeys.h"

namespace {

namespace ae = plat::audioengine;

// The play position with the engine proxy, the arranger and the mixer it reads.
template <class Base>
class PositionFixture : public Base {
 protected:
  using Base::Base;
  // Both fixtures call this from SetUp. The proxy keeps an application state of its own beside the
  // program's, so base tempo and bar label are entered in both with equal values. At 140 beats a
  // minute a bar of four beats lasts 240000 / 140 = 1714 ms, the figure behind the expected times
  // below.
  void preparePosition() {
    proxy.setNeighbours(&engineSide);
    ProxyAppState& p = proxy.appState();
    p.ProgramFolder = "C:\\Quelbo\\Morvel4\\Program\\";
    p.BaseTempo = 140.0;
    p.BarLabelText = "Bar";
    AppState& s = this->app.state;
    s.BpmBase = 140.0;
    s.CurrentTempo = 140;
    s.BarLabel = "Bar";
    // The view tests count on these two: bar 50 with a lead of 11 puts the view at 39, and paging
    // moves by the 20 visible bars.
    s.FollowLead = 11;
    s.VisibleBars = 20;
    s.CurrentBar = 1;
    this->add("qb_Arranger", arranger);
    this->add("qb_Mixer", mixer);
  }
  // Called only by tests that need a real play position. It returns void because ASSERT_TRUE
  // leaves the function it stands in with a plain return.
  void startEngine() {
    proxy.R_DoAudioProxyInit();
    ASSERT_TRUE(proxy.audioPI);
  }

  apptest::EngineSide engineSide;
  qb_AudioProxy& proxy = this->services().proxy;
  FoundationContext& foundationContext = this->services().foundation;
  qb_Arranger arranger{this->app};
  qb_Mixer mixer{this->app};
  // Takes references to the proxy and the foundation context, so it has to be declared after them:
  // members are built in the order of their declaration.
  PlayPosition position{this->app, proxy, foundationContext};
};

class PlayPositionTest : public PositionFixture<apptest::AppFixture> {
 protected:
  PlayPositionTest() : PositionFixture(50000) {}
  // The base SetUp is not called here, unlike in the skin fixture below.
  void SetUp() override { preparePosition(); }
  // The engine's play position, in beats, without playing.
  static void playAt(double beats) { ae::AudioSeekToBar(beats / 4.0); }

  // Runs passes 10 ms apart while the wind flag holds (at most `passes`);
  // each move as (bar, ms since the wind began).
  struct Move {
    int32_t bar;
    uint32_t at;
    // Lets EXPECT_EQ compare whole vectors of moves, so a missing, extra or late step fails the
    // case.
    friend bool operator==(const Move&, const Move&) = default;
    // Found by GoogleTest through the argument type; a failed comparison then lists bars and times
    // instead of raw bytes.
    friend void PrintTo(const Move& m, std::ostream* os) { *os << "bar " << m.bar << " at " << m.at; }
  };
  // The flag comes by reference because the step under test may clear it in the application state;
  // a copy would never end the loop early. Times are multiples of 10, since the clock moves 10 ms
  // after each pass.
  std::vector<Move> wind(void (PlayPosition::*step)(), const bool& running, int passes = 2000) {
    std::vector<Move> moves;
    const uint32_t start = plat::clock::now();
    // Makes the first step due at once, which is why every expected list starts at 0 ms.
    app.state.NextStepTime = start;
    for (int i = 0; i < passes && running; ++i) {
      const int32_t before = app.state.CurrentBar;
      (position.*step)();
      // Passes that leave the bar alone are not recorded. The unsigned subtraction stays right
      // when the clock wraps between start and now.
      if (app.state.CurrentBar != before) moves.push_back({app.state.CurrentBar, plat::clock::now() - start});
      plat::clock::advance(10);
    }
    return moves;
  }
};

// The time is (bar - 1) * 240000 / tempo in milliseconds, taken to the nearest second: bar 2 at
// 140 is 1714 ms and shows 2 seconds, at 280 it is 857 ms and shows 1. Bar 36 at 140 is 35 bars,
// exactly one minute.
TEST_F(PlayPositionTest, TheTimeOfABarAtTheTempo) {
  struct Case {
    double bar;
    int32_t tempo;
    const char* text;
  };
  const Case cases[] = {
      {1.0, 140, "0:00:00"},  {1.0, 70, "0:00:00"},   {2.0, 140, "0:00:02"},  // 1714 ms
      {2.0, 280, "0:00:01"},  {36.0, 140, "0:01:00"}, {0.5, 140, "0:00:00"},  // before the first bar
      {-3.0, 140, "0:00:00"}, {5.0, 0, "0:00:00"},                            // no tempo: no time
  };
  for (const Case& c : cases) {
    app.state.CurrentTempo = c.tempo;
    // A text no case expects, so a call that writes nothing cannot pass on the result of the case
    // before.
    app.state.DisplayTexts[1].TimeText = "?";
    position.ShowPlayTime(c.bar);
    EXPECT_EQ(app.state.DisplayTexts[1].TimeText, c.text) << c.bar << " at " << c.tempo;
  }
}

// The fraction of the bar is taken to the nearest sixteenth and named on the coarsest of the 4, 8
// and 16 grids that holds it. 5.875 is 14 sixteenths, or 7 eighths, so the eighth eighth: 8/8.
// 5.9375 is 15 sixteenths and fits only the finest grid: 16/16. 5.96875 is 15.5 sixteenths, which
// rounds up to a full bar.
TEST_F(PlayPositionTest, TheBarAndBeatReadout) {
  struct Case {
    double number;
    const char* text;
  };
  const Case cases[] = {
      {5.0, "Bar 5   1/4"},
      {5.125, "Bar 5   2/8"},
      {5.0625, "Bar 5   2/16"},
      {5.25, "Bar 5   2/4"},
      {5.5, "Bar 5   3/4"},
      {5.75, "Bar 5   4/4"},
      {5.875, "Bar 5   8/8"},
      {5.9375, "Bar 5   16/16"},
      // Within half a sixteenth of the next bar: that bar's first beat, never "17/16".
      {5.96875, "Bar 6   1/4"},
      {5.999, "Bar 6   1/4"},
      {1.0, "Bar 1   1/4"},
  };
  for (const Case& c : cases) EXPECT_EQ(barBeatReadout("Bar", c.number), c.text) << c.number;
}

// A set ShownNumber blanks the time text rather than keeping the old one; once it is back at 0 the
// next call writes the time again.
TEST_F(PlayPositionTest, WhileTheEngineShowsANumberThePlayTimeLeavesTheField) {
  proxy.appState().Flags.ShownNumber = 1;
  position.ShowPlayTime(2.0);
  EXPECT_EQ(app.state.DisplayTexts[1].TimeText, "");
  proxy.appState().Flags.ShownNumber = 0;
  position.ShowPlayTime(2.0);
  EXPECT_EQ(app.state.DisplayTexts[1].TimeText, "0:00:02");
}

// The position is rounded to a whole beat before the bar is counted: 3.5 beats become 4, the start
// of bar 2, while 3.49 become 3, still in bar 1. The time of 3.5 beats is 1500 ms and rounds to 2
// seconds; 3.49 beats are 1496 ms and give 1.
TEST_F(PlayPositionTest, TheBarCountsWholeBeatsTakenToTheNearest) {
  startEngine();
  struct Case {
    double beats;
    int32_t bar;
    const char* time;
  };
  const Case cases[] = {{3.5, 2, "0:00:02"}, {3.49, 1, "0:00:01"}, {8.0, 3, "0:00:03"}, {0.0, 1, "0:00:00"}};
  for (const Case& c : cases) {
    // No case expects bar 0, so the bar checked below must have been written by this call.
    app.state.CurrentBar = 0;
    playAt(c.beats);
    position.ShowPlayPosition();
    EXPECT_EQ(app.state.CurrentBar, c.bar) << c.beats;
    EXPECT_EQ(app.state.DisplayTexts[1].PosText, "Bar " + std::to_string(c.bar)) << c.beats;
    EXPECT_EQ(app.state.DisplayTexts[1].TimeText, c.time) << c.beats << ": the time takes the unrounded position";
  }
}

// The view goes to bar minus lead, held between 0 and 978 for 20 visible bars: bar 50 with lead 11
// gives 39, bar 995 would give 984 and stops at 978. In the mixer bar 50 leaves the view at 17,
// and only bars up to the lead bring it back to 0.
TEST_F(PlayPositionTest, TheViewFollowsThePlayPosition) {
  startEngine();
  struct Case {
    const char* scene;
    int32_t lead, visible, bar, viewBefore, viewAfter;
  };
  const Case cases[] = {
      {"MAIN", 11, 20, 5, 40, 0},    {"MAIN", 11, 20, 11, 40, 0},    {"MAIN", 11, 20, 50, 0, 39},
      {"MAIN", 11, 20, 995, 0, 978}, {"MIXER", 4, 8, 50, 17, 17},    {"MIXER", 4, 8, 3, 17, 0},
      {"MIXER", 4, 8, 4, 17, 0},     {"ANIMATOR", 10, 20, 12, 0, 2},
  };
  for (const Case& c : cases) {
    organizer.scene = c.scene;
    app.state.FollowLead = c.lead;
    app.state.VisibleBars = c.visible;
    app.state.ViewFirstBar = c.viewBefore;
    app.state.CurrentBar = 0;
    // Bars count from 1 and beats from 0, so bar 50 starts at beat 196.
    playAt((c.bar - 1) * 4.0);
    position.ShowPlayPosition();
    EXPECT_EQ(app.state.ViewFirstBar, c.viewAfter) << c.scene << " bar " << c.bar;
  }
}

// A button wind makes its second step after 900 ms and the next ones every 700 ms; after five
// single bars it jumps five at a time. Where a full jump would pass the end, the next pass goes
// straight to the last bar: from 11 to 12 at 3710 ms with a length of 12.3, and from 5 to 1 on the
// way back. Arrow keys also wait 900 ms, then step about every 125 ms, one bar at a time.
TEST_F(PlayPositionTest, WindsStepAtTheirPaceAndStopAtTheEnds) {
  struct Case {
    const char* wind;
    void (PlayPosition::*step)();
    bool AppState::*running;
    int32_t from;
    double length;
    // Limits the simulated time. With 380 passes the last one is at 3790 ms, after the first jump
    // of five bars at 3700 and before another could be due at 4400.
    int passes;
    std::vector<Move> moves;
  };
  const Case cases[] = {
      {"wind button",
       &PlayPosition::SeekForwardFast,
       &AppState::FastForward,
       1,
       12.3,
       2000,
       {{2, 0}, {3, 900}, {4, 1600}, {5, 2300}, {6, 3000}, {11, 3700}, {12, 3710}}},
      {"rewind button",
       &PlayPosition::SeekBackwardFast,
       &AppState::FastRewind,
       20,
       30,
       2000,
       {{19, 0}, {18, 900}, {17, 1600}, {16, 2300}, {15, 3000}, {10, 3700}, {5, 4400}, {1, 4410}}},
      // Single steps go on above bar 1000 as below it.
      {"wind button above bar 1000",
       &PlayPosition::SeekForwardFast,
       &AppState::FastForward,
       1001,
       1200,
       380,
       {{1002, 0}, {1003, 900}, {1004, 1600}, {1005, 2300}, {1006, 3000}, {1011, 3700}}},
      {"right arrow",
       &PlayPosition::SeekForward,
       &AppState::KeyForward,
       1,
       5,
       300,
       {{2, 0}, {3, 900}, {4, 1030}, {5, 1150}}},
      {"left arrow", &PlayPosition::SeekBackward, &AppState::KeyRewind, 4, 5, 300, {{3, 0}, {2, 900}, {1, 1030}}},
  };
  // Started just before the 32-bit clock wraps, every wind keeps its pace.
  for (uint32_t start : {1000u, 0xFFFFFFFFu - 2000u})
    for (const Case& c : cases) {
      // Each case gets its clock anew. From the second start value the clock wraps after 2001 ms,
      // which falls between the button winds' steps at 1600 and 2300 ms.
      plat::clock::useFakeClock(start);
      AppState& s = app.state;
      // Counts left by the wind before must not carry over into this one, as all lists describe a
      // wind from its first step.
      s.FastStepCount = s.KeyStepCount = 0;
      s.CurrentBar = c.from;
      s.MixLength = c.length;
      s.*c.running = true;
      EXPECT_EQ(wind(c.step, s.*c.running, c.passes), c.moves) << c.wind << " from clock " << start;
      // A wind cut off by its pass limit, like the one from bar 1001, can still have its flag set,
      // and the next case must run with its own flag alone.
      s.*c.running = false;
    }
}

// One step from bar 3 must move the engine, the view and the text together. Bar 4 lies three bars
// of four beats in, at beat 12, and is within the lead of 11, so the view stays at 0.
TEST_F(PlayPositionTest, EveryWindStepSeeksTheEngineToTheNewBar) {
  startEngine();
  app.state.MixLength = 8;
  app.state.CurrentBar = 3;
  app.state.FollowLead = 11;
  app.state.FastForward = true;
  app.state.NextStepTime = plat::clock::now();
  position.SeekForwardFast();
  double pos = 0;
  proxy.R_GetPlayPos(pos);
  EXPECT_EQ(pos, 12.0) << "bar 4 starts at beat 12";
  EXPECT_EQ(app.state.ViewFirstBar, 0);
  EXPECT_EQ(app.state.DisplayTexts[1].PosText, "Bar 4");
}

// A page is the 20 visible bars set up by the fixture. 970 + 20 would be 990 and is held at 978;
// 10 - 20 is held at 0.
TEST_F(PlayPositionTest, PagingKeepsTheViewInsideTheSong) {
  struct Case {
    bool forward;
    int32_t before, after;
  };
  const Case cases[] = {{true, 0, 20}, {true, 970, 978}, {true, 978, 978}, {false, 50, 30}, {false, 10, 0}};
  for (const Case& c : cases) {
    app.state.ViewFirstBar = c.before;
    c.forward ? position.ScrollBarsForward() : position.ScrollBarsBack();
    EXPECT_EQ(app.state.ViewFirstBar, c.after) << c.before;
  }
}

// The proxy's flags announce a view change, and the follow methods take the new place from the
// engine and clear the flag. While the program itself scrolls, the report is dropped: the flag is
// cleared but the view stays.
TEST_F(PlayPositionTest, TheEnginesViewReportsAreFollowedUnlessTheProgramMovesTheView) {
  startEngine();
  ae::SetDisplayXPos(300);
  ae::SeekToTrack(7);
  proxy.appState().Flags.NewBar = 1;
  position.FollowNewBar();
  EXPECT_EQ(app.state.ViewFirstBar, 300);
  EXPECT_EQ(proxy.appState().Flags.NewBar, 0);

  ae::SetDisplayXPos(320);
  app.state.FastRewind = true;
  position.FollowNewBar();
  EXPECT_EQ(app.state.ViewFirstBar, 300) << "a wind runs";
  app.state.FastRewind = false;
  // With this set, the engine's 320 is only the echo of a move by the program, so it must not be
  // taken over.
  arranger.ichScrolleHorizontal = true;
  proxy.appState().Flags.NewBar = 1;
  position.FollowNewBar();
  EXPECT_EQ(app.state.ViewFirstBar, 300) << "the program moved the view";
  EXPECT_EQ(proxy.appState().Flags.NewBar, 0);

  // The first visible track reported by the engine, 7 from SeekToTrack above, goes to both the
  // mixer's offset and the arranger's vertical scroll.
  proxy.appState().Flags.NewTrack = 1;
  position.FollowNewTrack();
  EXPECT_EQ(mixer.mixerOffset, 7);
  EXPECT_EQ(arranger.vertScrollVal, 7.0);
  EXPECT_EQ(proxy.appState().Flags.NewTrack, 0);
}

}  // namespace

namespace {

// The same on the demo skin: button looks, pushed buttons and written fields.
class PlayPositionSkinTest : public PositionFixture<apptest::AppSkinFixture> {
 protected:
  void SetUp() override {
    AppSkinFixture::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // asked for here before anything uses the skin.
    if (IsSkipped() || HasFatalFailure()) return;
    preparePosition();
    // Resolves the arranger's element names, such as PLAY_I, and therefore needs the skin to be
    // loaded first.
    arranger.FirstInit();
  }
  void organize() { position.OrganizeWindButtons(); }
  static void key(int vk, bool down) { plat::gui::ws().injectKey(vk, down); }
  // The arranger's Stop done, shown pushed (lit until the tick lets it go).
  bool stopPushed() { return state("MA_STOP") == "active"; }
};

// The wind starts with the key and is due at once. Calling again while the key is down keeps it
// running, and it ends only when neither the key nor the left mouse button is down.
TEST_F(PlayPositionSkinTest, AnArrowKeyHoldsItsWindButtonUntilKeyAndMouseAreUp) {
  key(plat::gui::vk::Right, true);
  organize();
  EXPECT_EQ(state("MA_WIND"), "active");
  EXPECT_TRUE(app.state.KeyForward);
  EXPECT_EQ(app.state.NextStepTime, plat::clock::now());
  organize();
  EXPECT_TRUE(app.state.KeyForward);

  key(plat::gui::vk::Right, false);
  plat::gui::ws().injectMouseButton(plat::gui::button::Left, true);
  organize();
  EXPECT_TRUE(app.state.KeyForward) << "the mouse held on the button keeps the wind";
  EXPECT_EQ(state("MA_WIND"), "active");
  plat::gui::ws().injectMouseButton(plat::gui::button::Left, false);
  // Set by hand so that the return to 0 at the end of the wind can be seen.
  app.state.KeyStepCount = 3;
  organize();
  EXPECT_FALSE(app.state.KeyForward);
  EXPECT_EQ(state("MA_WIND"), "passive");
  EXPECT_EQ(app.state.KeyStepCount, 0);
  EXPECT_EQ(state("MA_REWIND"), "passive");
}

// Three stages: the pass that sees the key pauses playback and notes it in ResumePlay, the first
// step pushes Stop, and the pass after the key is let go starts playback again and clears the
// note.
TEST_F(PlayPositionSkinTest, AKeyWindPausesPlaybackAndStopsItOnItsFirstStep) {
  // The button is set as well as the flag, so that skin and arranger agree that the song is
  // playing.
  master->SetButtonStateSilent(arranger.PLAY_I, "active", false);
  arranger.isPlaying = true;
  app.state.CurrentBar = 3;
  key(plat::gui::vk::Left, true);
  organize();
  EXPECT_FALSE(arranger.isPlaying);
  EXPECT_TRUE(app.state.ResumePlay);
  position.SeekBackward();
  EXPECT_EQ(app.state.CurrentBar, 2);
  EXPECT_TRUE(stopPushed());

  key(plat::gui::vk::Left, false);
  organize();
  EXPECT_TRUE(arranger.isPlaying);
  EXPECT_FALSE(app.state.ResumePlay);
}

// The key stays down over both passes, and each pass has exactly one hindrance: first the lock,
// then the dialog. Either must be enough by itself.
TEST_F(PlayPositionSkinTest, ArrowKeysDoNothingWhileTransportIsLockedOrADialogIsUp) {
  key(plat::gui::vk::Right, true);
  organizer.locked = true;
  organize();
  app.state.DialogModalFlag = true;
  organizer.locked = false;
  organize();
  EXPECT_FALSE(app.state.KeyForward);
  EXPECT_EQ(state("MA_WIND"), "passive");
}

// Bar 1.5 is 857 ms, shown as 1 second. Past the end of the song Stop is pushed only if something
// plays, and in the recording studio the text in the state changes while the skin's field keeps
// its old time.
TEST_F(PlayPositionSkinTest, TheTimeFieldAndTheStopAtTheSongsEnd) {
  startEngine();
  position.ShowPlayTime(1.5);  // an empty song ends at once, but nothing plays
  EXPECT_EQ(shownText("MA_DISPLAY_TIME"), "0:00:01");
  EXPECT_FALSE(stopPushed());

  this->addRow("qb_RecordingStudio");
  organizer.scene = "RECORDINGSTUDIO";
  arranger.isPlaying = true;
  position.ShowPlayTime(2.0);
  EXPECT_EQ(app.state.DisplayTexts[1].TimeText, "0:00:02");
  EXPECT_EQ(shownText("MA_DISPLAY_TIME"), "0:00:01") << "the recording studio's field is left alone";
  EXPECT_TRUE(stopPushed());
}

}  // namespace
