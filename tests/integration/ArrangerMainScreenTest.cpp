// The main screen of the running program: the transport plays, stops, loops
// and jumps to the end of the song; the displays and the level meters follow
// the engine; the volume and tempo scrollers reach the system mixer and the
// engine; the scene buttons switch screens.
#include <functional>

#include "ProgramFixture.h"
#include "features/arranger/qb_Arranger.h"
#include "features/message/qb_Message.h"
#include "platform/audioengine/Facts.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/gui/HeadlessBackend.h"
#include "platform/toollib/ToolLib.h"
#include "skin/elements/MCButton.h"
#include "skin/elements/MCScroller.h"
#include "support/WaveFiles.h"

using namespace programtest;

namespace {

class ArrangerMainScreen : public ProgramTest {
 protected:
  qb_Arranger& arranger() { return *main->features().find<qb_Arranger>(); }
  MCAppMaster2& skin() { return *main->appMaster(); }
  int32_t index(const std::string& name) { return skin().GetElementIndex(name); }
  // The program started and through its first passes (which load the start mix).
  void ready() {
    started();
    ASSERT_TRUE(runFor(300));
  }
  // Clicks a main-scene element and lets the program run a while.
  void click(const std::string& name, uint32_t thenRunMs = 200) {
    ElementControl* e = skin().element(index(name));
    ASSERT_NE(e, nullptr) << name;
    SceneWindow* scene = skin().sceneWindow(skin().GetSceneIndex("MAIN"));
    const plat::Point at = plat::gui::ws().clientToScreen(static_cast<plat::gui::Hwnd>(scene->hWnd()),
                                                          {e->BLeft + e->BWidth / 2, e->BTop + e->BHeight / 2});
    script("click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n");
    ASSERT_TRUE(runFor(thenRunMs));
  }
  std::string shown(const std::string& name) {
    auto* button = dynamic_cast<MCButton*>(skin().element(index(name)));
    MCBitmap* picture = button ? button->picture(ElementState::Passive) : nullptr;
    return picture && picture->Text() ? picture->Text()->TText() : std::string("<no text>");
  }
  // A song of `bars` bars: the demo tone at the start of every bar.
  void song(int bars) {
    char name[] = "TonA";
    char file[] = "C:\\Quelbo\\Morvel4\\Program\\TonA.Wav";
    for (int bar = 0; bar < bars; ++bar)
      plat::audioengine::ArrangerCreateNewClip(0, float(bar * 4), 4.0, name, file, 1, 0, 0, 0, 0, 0, -1);
  }
  std::vector<std::string> engineCalls(const std::string& entryPoint) {
    std::vector<std::string> out;
    for (const std::string& call : plat::audioengine::recordedCalls())
      if (call.substr(0, call.find(',')) == entryPoint) out.push_back(call);
    return out;
  }
};

TEST_F(ArrangerMainScreen, PlayRunsTheEngineAndTheDisplaysAndMetersFollowIt) {
  ready();
  song(12);
  plat::audioengine::clearRecordedCalls();
  click("MA_PLAY", 100);
  EXPECT_EQ(engineCalls("MainPlay"), std::vector<std::string>{"MainPlay,1"});
  EXPECT_TRUE(arranger().isPlaying);
  EXPECT_EQ(skin().GetButtonState(index("MA_PLAY")), "active");

  // The tone sounds at the start of each bar: the meters show ten times the
  // engine's level in percent.
  double left = 0, right = 0;
  proxy().R_GetMasterVolume(left, right);
  ASSERT_GT(left, 0.0);
  main->LoopPass();
  proxy().R_GetMasterVolume(left, right);
  EXPECT_EQ(skin().GetScrollerValue(arranger().VOLUME_PEGEL01_I), plat::text::toInt32(left * 10));
  EXPECT_EQ(skin().GetScrollerValue(arranger().VOLUME_PEGEL02_I), plat::text::toInt32(right * 10));
  EXPECT_GT(skin().GetScrollerValue(arranger().VOLUME_PEGEL01_I), 0);

  const std::string timeAtStart = shown("MA_DISPLAY_TIME");
  ASSERT_TRUE(runFor(2000));  // a bar lasts 1714 ms at 140 BPM
  EXPECT_NE(shown("MA_DISPLAY_TIME"), timeAtStart) << "the time display advances with the clock";
  EXPECT_EQ(main->state().CurrentBar, 2);
  EXPECT_NE(shown("MA_DISPLAY_POS").find('2'), std::string::npos) << shown("MA_DISPLAY_POS");
}

// The loop asks for the engine's views on every pass: left alone, the program
// draws nothing and shows nothing new, and it does again once the song plays.
TEST_F(ArrangerMainScreen, AProgramLeftAloneShowsNothingNewUntilTheSongPlays) {
  ready();
  song(4);
  ASSERT_TRUE(runFor(500));
  auto& screen = static_cast<plat::gui::HeadlessBackend&>(plat::gui::ws().backend());
  screen.takePresented();
  ASSERT_TRUE(runFor(3000));
  EXPECT_TRUE(screen.takePresented().empty()) << "left alone";
  click("MA_PLAY", 100);
  screen.takePresented();
  ASSERT_TRUE(runFor(500));
  const plat::gui::Hwnd view = plat::audioengine::arrangerWindow();
  const plat::Rect shown = plat::gui::ws().windowRect(view);
  EXPECT_FALSE(screen.takePresented().intersect(shown).empty()) << "the playhead moves";
}

TEST_F(ArrangerMainScreen, StopEndsPlaybackAndTheMetersDrop) {
  ready();
  song(4);
  click("MA_PLAY", 100);
  ASSERT_TRUE(arranger().isPlaying);
  plat::audioengine::clearRecordedCalls();
  click("MA_STOP");
  EXPECT_FALSE(arranger().isPlaying);
  EXPECT_EQ(engineCalls("MainPlay").back(), "MainPlay,0");
  EXPECT_EQ(skin().GetButtonState(index("MA_PLAY")), "passive");
  EXPECT_EQ(skin().GetScrollerValue(arranger().VOLUME_PEGEL01_I), 0);
  EXPECT_EQ(skin().GetScrollerValue(arranger().VOLUME_PEGEL02_I), 0);
  const std::string time = shown("MA_DISPLAY_TIME");
  ASSERT_TRUE(runFor(2000));
  EXPECT_EQ(shown("MA_DISPLAY_TIME"), time) << "a stopped song's time stands still";
}

TEST_F(ArrangerMainScreen, LoopTogglesTheEnginesLoop) {
  ready();
  plat::audioengine::clearRecordedCalls();
  click("MA_LOOP");
  EXPECT_TRUE(arranger().isLooping);
  click("MA_LOOP");
  EXPECT_FALSE(arranger().isLooping);
  EXPECT_EQ(engineCalls("AudioMainLoop"), (std::vector<std::string>{"AudioMainLoop,1,-1,-1", "AudioMainLoop,0,0,0"}));
}

TEST_F(ArrangerMainScreen, EndOfATwelveBarSongWithTenVisibleBars) {
  ready();
  song(12);
  main->state().FollowLead = 10;
  plat::audioengine::clearRecordedCalls();
  click("MA_END");
  EXPECT_EQ(main->state().CurrentBar, 12);
  EXPECT_EQ(main->state().ViewFirstBar, 2);
  EXPECT_EQ(engineCalls("AudioSeekToBar").back(), "AudioSeekToBar,11");
  EXPECT_EQ(engineCalls("SeekToBar").back(), "SeekToBar,2");

  // End stops at the start of the last bar, not past the song: Ctrl+V there
  // pastes the song's first bar on its last one (cut first: clips do not lie
  // on one another).
  const auto& clips = plat::audioengine::detail::state().model.song().clips;
  const auto at = [&](double pos) {
    return std::count_if(clips.begin(), clips.end(), [&](const auto& c) { return c.pos == pos; });
  };
  const auto first = at(0.0);
  script(
      "key down CONTROL\nkey down A\nkey up A\nkey down X\nkey up X\nkey down V\nkey up V\nkey up CONTROL\n"
      "wait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(at(0.0), 0);
  EXPECT_EQ(at(44.0), first);
}

// The wind buttons step while they are held and stop on the release; a wind
// that reached an end of the song leaves nothing behind for the next one.
TEST_F(ArrangerMainScreen, WindButtonsWindWhileHeldAndStopOnTheRelease) {
  ready();
  song(12);
  struct Step {
    const char* button;
    uint32_t holdMs;
    int32_t bar;  // where the wind stands, also long after the release
  };
  const Step steps[] = {
      {"MA_WIND", 0, 2},      // a click: one bar
      {"MA_WIND", 2000, 5},   // a bar at once, at 900 ms and at 1600 ms
      {"MA_REWIND", 0, 4},    // a click back: one bar
      {"MA_WIND", 6000, 12},  // five-bar steps once five single ones are made, up to the end
      {"MA_REWIND", 0, 11},   // the next wind starts with a single bar again
      {"MA_LOOP", 0, 11},     // and nothing winds on behind a later click
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.button) + " held " + std::to_string(step.holdMs) + " ms");
    const plat::Point at = centreOf(step.button);
    const std::string xy = std::to_string(at.x) + " " + std::to_string(at.y);
    script("move " + xy + "\ndown left\nwait " + std::to_string(step.holdMs + 20) + "\nup left\n");
    ASSERT_TRUE(runFor(step.holdMs + 200));
    EXPECT_EQ(main->state().CurrentBar, step.bar);
    ASSERT_TRUE(runFor(3000));
    EXPECT_EQ(main->state().CurrentBar, step.bar) << "the wind went on after the release";
    EXPECT_FALSE(main->state().FastForward || main->state().FastRewind);
  }
}

TEST_F(ArrangerMainScreen, VolumeAndTempoScrollersReachTheMixerAndTheEngine) {
  ready();
  skin().SetScrollerValue(arranger().VOLUME_SCROLL_I, 1000);
  ASSERT_TRUE(runFor(50));
  int32_t left = 0, right = 0;
  plat::toollib::AMixerVol(left, right, 2);
  EXPECT_EQ(left, 65536);
  EXPECT_EQ(right, 65536);
  EXPECT_EQ(shown("MA_VOLUME_TEXT"), "100");

  skin().SetScrollerValue(arranger().PITCH_SCROLL_I, 120);
  plat::audioengine::clearRecordedCalls();
  skin().SetScrollerValue(arranger().PITCH_SCROLL_I, 140);  // BPMBASE of the demo skin
  ASSERT_TRUE(runFor(50));
  EXPECT_EQ(engineCalls("SetMasterPitch"), std::vector<std::string>{"SetMasterPitch,1"});
  EXPECT_EQ(shown("MA_PITCH_TEXT"), "140");

  // The volume is kept to the next start, though the mixer starts at its own level.
  skin().SetScrollerValue(arranger().VOLUME_SCROLL_I, 910);
  ASSERT_TRUE(runFor(50));
  main->PrepareExit();
  main.reset();
  plat::toollib::reset();
  ready();
  EXPECT_EQ(skin().GetScrollerValue(arranger().VOLUME_SCROLL_I), 910);
  EXPECT_EQ(shown("MA_VOLUME_TEXT"), "91");
  plat::toollib::AMixerVol(left, right, 2);
  EXPECT_NEAR(left, 910 * 65536 / 1000, 1) << "the system mixer plays at that level";
}

// The volume and tempo pop-ups lie over the engine's arranger view and every
// other window while they are up.
TEST_F(ArrangerMainScreen, PopUpScrollersShowAboveEveryOtherWindow) {
  ready();
  plat::gui::WindowSystem& ws = plat::gui::ws();
  for (const char* button : {"MA_VOLUME", "MA_PITCH"}) {
    SCOPED_TRACE(button);
    const plat::Point pressed = centreOf(button);
    script("move " + std::to_string(pressed.x) + " " + std::to_string(pressed.y) + "\ndown left\n");
    ASSERT_TRUE(runFor(200));
    auto* scroller = dynamic_cast<MCScroller*>(
        skin().element(std::string(button) == "MA_VOLUME" ? arranger().VOLUME_SCROLL_I : arranger().PITCH_SCROLL_I));
    ASSERT_TRUE(scroller != nullptr && scroller->popUpForm() != nullptr);
    const auto popUp = static_cast<plat::gui::Hwnd>(scroller->popUpForm()->hWnd());
    ASSERT_TRUE(ws.isVisible(popUp));
    const plat::Point origin = ws.clientToScreen(popUp, {0, 0});
    const plat::Rect placement = ws.placement(popUp);
    for (const plat::Point inside : {plat::Point{2, 2}, plat::Point{placement.width() / 2, placement.height() / 2},
                                     plat::Point{placement.width() - 3, placement.height() - 3}}) {
      const plat::Point at{origin.x + inside.x, origin.y + inside.y};
      if (at.x < 0 || at.y < 0 || at.x >= 1024 || at.y >= 768) continue;
      EXPECT_EQ(ws.windowFromPoint(at), popUp) << "covered at " << at.x << "," << at.y;
    }
    script("up left\n");
    ASSERT_TRUE(runFor(200));
  }
}

// The volume and tempo pop-ups put the pointer on their head: a press that
// does not move keeps the value, and a move changes it from where it stood.
TEST_F(ArrangerMainScreen, PopUpScrollersMoveFromTheValueTheyShow) {
  ready();
  for (const char* button : {"MA_VOLUME", "MA_PITCH"}) {
    SCOPED_TRACE(button);
    const int32_t scroller =
        std::string(button) == "MA_VOLUME" ? arranger().VOLUME_SCROLL_I : arranger().PITCH_SCROLL_I;
    const int32_t before = skin().GetScrollerValue(scroller);
    const plat::Point pressed = centreOf(button);
    const std::string at = std::to_string(pressed.x) + " ";
    script("move " + at + std::to_string(pressed.y) + "\ndown left\nwait 100\nmove " + at +
           std::to_string(pressed.y + 1) + "\nmove " + at + std::to_string(pressed.y) + "\nwait 100\n");
    ASSERT_TRUE(runFor(300));
    EXPECT_EQ(skin().GetScrollerValue(scroller), before) << "the value stays until the hand moves";
    script("move " + at + std::to_string(pressed.y - 32) + "\nwait 100\n");
    ASSERT_TRUE(runFor(200));
    const int32_t up = skin().GetScrollerValue(scroller);
    EXPECT_GT(up, before) << "up raises it";
    script("move " + at + std::to_string(pressed.y) + "\nwait 100\nup left\nwait 100\n");
    ASSERT_TRUE(runFor(300));
    EXPECT_EQ(skin().GetScrollerValue(scroller), before) << "back where it started";
    EXPECT_EQ(plat::gui::ws().cursorPos(), pressed) << "the pointer is back on the button";
  }
}

// A right click on a clip opens the clip's volume pop-up at the pointer;
// dragging in it sets that clip's volume.
TEST_F(ArrangerMainScreen, ARightClickOnAClipOpensItsVolumePopUp) {
  copyDemoSong();
  ready();
  plat::gui::WindowSystem& ws = plat::gui::ws();
  const plat::Point clip = ws.clientToScreen(plat::audioengine::arrangerWindow(), {20, 32});
  const std::string at = std::to_string(clip.x) + " " + std::to_string(clip.y);
  script("move " + at + "\ndown right\nup right\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(engineCalls("GetClickedClipVolume").size(), 1u);
  auto* popUp = dynamic_cast<MCScroller*>(skin().element(arranger().SAMPLEVOLUME_SCROLL_I));
  ASSERT_TRUE(popUp != nullptr && popUp->popUpForm() != nullptr);
  const auto window = static_cast<plat::gui::Hwnd>(popUp->popUpForm()->hWnd());
  ASSERT_TRUE(ws.isShown(window)) << "the pop-up shows";
  EXPECT_TRUE(ws.windowRect(window).contains(clip)) << "centred on the pointer";
  EXPECT_TRUE(main->state().VolumePopupShown);
  script("screenshot " + (testsupport::binaryDir() / "clip-volume.png").string() + "\nwait 100\n");
  ASSERT_TRUE(runFor(200));

  const plat::Rect r = ws.windowRect(window);
  plat::audioengine::clearRecordedCalls();
  const std::string x = std::to_string(r.left + r.width() / 2) + " ";
  script("move " + x + std::to_string(r.top + 10) + "\ndown left\nwait 100\nmove " + x + std::to_string(r.top + 12) +
         "\nwait 100\nup left\nwait 100\n");
  ASSERT_TRUE(runFor(400));
  EXPECT_EQ(engineCalls("SetClickedClipVolume").size(), 1u) << "the clip's volume is set";
}

// Clips moved one after the other, each pressed, dragged two tracks down (or
// back up) and let go at a person's pace: every move lands, and the press
// after a move starts the next one.
TEST_F(ArrangerMainScreen, EveryClipMovedInTurnLandsWhereItIsLetGo) {
  startedOn(Installation::Used);
  namespace ae = plat::audioengine;
  // A point a few pixels into a bar, in the middle of a track's row (both from 0).
  const auto at = [](int bar, int track) {
    return plat::gui::ws().clientToScreen(
        ae::arrangerWindow(),
        {bar * ae::detail::kBarWidth + 10,
         ae::detail::kRulerHeight + track * ae::detail::kTrackHeight + ae::detail::kTrackHeight / 2});
  };
  const auto trackOfClipAt = [](int bar) {
    for (const ae::Clip& c : ae::detail::state().model.song().clips)
      if (c.pos == bar * 4.0) return c.track;
    return -1;
  };
  const std::filesystem::path tone = program() / "TonA.Wav";
  for (int bar = 0; bar < 4; ++bar) {
    script("drop " + pointText(at(bar, 4)) + " " + tone.string() + "\nwait 100\n");
    ASSERT_TRUE(runFor(300));
    ASSERT_EQ(trackOfClipAt(bar), 4) << "dropped on bar " << bar + 1;
  }
  // Each move takes a clip from its row to the other one, rows 5 and 7.
  for (uint32_t apartMs : {300u, 600u, 1500u})
    for (int bar = 0; bar < 4; ++bar) {
      SCOPED_TRACE("bar " + std::to_string(bar + 1) + ", moves " + std::to_string(apartMs) + " ms apart");
      const int track = trackOfClipAt(bar), to = track == 4 ? 6 : 4;
      // Pressed, drawn to the other row in four steps and let go; the next
      // move starts `apartMs` after this one.
      const plat::Point from = at(bar, track), onto = at(bar, to);
      std::string drag = "move " + pointText(from) + "\ndown left\n";
      for (int i = 1; i <= 4; ++i)
        drag += "wait 40\nmove " + pointText({from.x, from.y + (onto.y - from.y) * i / 4}) + "\n";
      script(drag + "up left\n");
      ASSERT_TRUE(runFor(apartMs));
      EXPECT_EQ(trackOfClipAt(bar), to);
    }
}

// A change of the song just opened, its first: Ctrl+Z takes it back and
// Ctrl+Y gives it again, and Ctrl+Z once more leaves the song as it was
// opened for the next change, again the first.
TEST_F(ArrangerMainScreen, TheFirstChangeOfASongOpenedIsUndoneAndRedoneByTheKeys) {
  ready();
  namespace ae = plat::audioengine;
  // A song of four bars with nothing to undo, as a song opened.
  song(4);
  ae::detail::state().model.clearHistory();
  const auto songText = [] {
    std::string text;
    for (const ae::Clip& c : ae::detail::state().model.song().clips)
      text += c.sound.name + "@" + std::to_string(c.track) + ":" + std::to_string(c.pos) + " ";
    return text;
  };
  const auto ctrl = [this](const char* key) {
    keys(std::string("key down CONTROL\nkey down ") + key + "\nkey up " + key + "\nkey up CONTROL\n");
  };
  const ae::Clip first = ae::detail::state().model.song().clips.front();
  const struct {
    const char* change;
    std::function<void()> make;
  } rows[] = {
      {"every clip deleted",
       [&] {
         ctrl("A");
         keys("key down DELETE\nkey up DELETE\n");
       }},
      {"every clip cut",
       [&] {
         ctrl("A");
         ctrl("X");
       }},
      {"a clip dragged onto a free track",
       [&] {
         const auto at = [](double beat, int32_t track) {
           return plat::gui::ws().clientToScreen(ae::arrangerWindow(),
                                                 {int(beat / 4.0 * ae::detail::kBarWidth) + 10,
                                                  ae::detail::kRulerHeight + track * ae::detail::kTrackHeight + 5});
         };
         script("move " + pointText(at(first.pos, first.track)) + "\ndown left\nwait 50\nmove " +
                pointText(at(first.pos, 5)) + "\nwait 50\nmove " + pointText(at(first.pos, 6)) +
                "\nwait 100\nup left\nwait 100\n");
         ASSERT_TRUE(runFor(300));
       }},
  };
  const std::string opened = songText();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.change);
    row.make();
    const std::string changed = songText();
    ASSERT_NE(changed, opened) << "the song did not change";
    ctrl("Z");
    EXPECT_EQ(songText(), opened) << "Ctrl+Z did not take the change back";
    ctrl("Y");
    EXPECT_EQ(songText(), changed) << "Ctrl+Y did not give the change again";
    ctrl("Z");
    ASSERT_EQ(songText(), opened);
  }
}

// What is heard is what is seen: a clip moved onto another's place (wholly or
// in part), a file dropped there and a clip pasted there are refused, the
// moved clip back where it came from, each gesture twice on a used
// installation; the song then plays one clip at a time. A clip lands on the
// bar under its left edge, the line itself included, wherever it was grabbed.
TEST_F(ArrangerMainScreen, ClipsNeverLieOnOneAnotherAndLandOnTheBarUnderTheirLeftEdge) {
  startedOn(Installation::Used, false);  // the program's own dialog: its notice shows its text
  namespace ae = plat::audioengine;
  const ae::SongModel& model = ae::detail::state().model;
  // A new song: the one the last day left has clips of its own.
  menuEntry(7);
  ASSERT_TRUE(model.song().clips.empty());
  // A point `offset` pixels right of a bar's line (bars from 0), in a track's row (from 0).
  const auto at = [](int bar, int offset, int track) {
    return plat::gui::ws().clientToScreen(
        ae::arrangerWindow(),
        {bar * ae::detail::kBarWidth + offset,
         ae::detail::kRulerHeight + track * ae::detail::kTrackHeight + ae::detail::kTrackHeight / 2});
  };
  // Pressed, drawn across in four steps and let go.
  const auto drag = [&](plat::Point from, plat::Point onto) {
    std::string s = "move " + pointText(from) + "\ndown left\n";
    for (int i = 1; i <= 4; ++i)
      s +=
          "wait 40\nmove " + pointText({from.x + (onto.x - from.x) * i / 4, from.y + (onto.y - from.y) * i / 4}) + "\n";
    script(s + "up left\nwait 100\n");
    ASSERT_TRUE(runFor(400));
  };
  using Places = std::vector<std::pair<int32_t, double>>;  // track, beat
  const auto places = [&] {
    Places out;
    for (const ae::Clip& c : model.song().clips) out.emplace_back(c.track, c.pos);
    return out;
  };
  const auto stacked = [&] {
    const auto& clips = model.song().clips;
    for (std::size_t i = 0; i < clips.size(); ++i)
      for (std::size_t j = i + 1; j < clips.size(); ++j)
        if (clips[i].track == clips[j].track && clips[i].pos < clips[j].end() && clips[j].pos < clips[i].end())
          return true;
    return false;
  };
  const std::string tone = (program() / "TonA.Wav").string();
  for (int bar : {0, 2}) {
    script("drop " + pointText(at(bar, 10, 4)) + " " + tone + "\nwait 100\n");
    ASSERT_TRUE(runFor(300));
  }
  ASSERT_EQ(places(), (Places{{4, 0.0}, {4, 8.0}}));
  ASSERT_LE(model.song().clips[0].length, 8.0);
  const int32_t first = model.song().clips[0].id;
  const qb_Message& message = *main->features().find<qb_Message>();

  // A move goes back before the eyes; a drop or a paste that brings nothing says why.
  const struct {
    const char* gesture;
    bool told;
    std::function<void()> make;
  } refused[] = {
      {"the second clip moved onto the first", false, [&] { drag(at(2, 1, 4), at(0, 1, 4)); }},
      {"the second clip moved half onto the first", false, [&] { drag(at(2, 4, 4), at(0, 28, 4)); }},
      {"the first clip moved onto the second from another row", false,
       [&] {
         drag(at(0, 25, 4), at(0, 25, 6));
         ASSERT_EQ(places(), (Places{{6, 0.0}, {4, 8.0}}));
         drag(at(0, 25, 6), at(2, 25, 4));
         ASSERT_EQ(places(), (Places{{6, 0.0}, {4, 8.0}}));
         drag(at(0, 25, 6), at(0, 25, 4));
       }},
      {"the file dropped on the first clip", true,
       [&] {
         script("drop " + pointText(at(0, 20, 4)) + " " + tone + "\nwait 100\n");
         ASSERT_TRUE(runFor(300));
       }},
      {"the first clip copied and pasted on itself", true,
       [&] {
         script("click " + pointText(at(0, 10, 4)) + "\nwait 100\n");
         ASSERT_TRUE(runFor(300));
         ASSERT_EQ(model.selectedIds(), std::vector<int32_t>{first});
         proxy().R_AudioSeekToBar(0, false);
         ASSERT_TRUE(runFor(100));
         keys("key down CONTROL\nkey down C\nkey up C\nkey up CONTROL\n");
         keys("key down CONTROL\nkey down V\nkey up V\nkey up CONTROL\n");
       }},
  };
  for (const auto& r : refused)
    repeated(2, [&](int) {
      SCOPED_TRACE(r.gesture);
      r.make();
      EXPECT_EQ(places(), (Places{{4, 0.0}, {4, 8.0}})) << "refused: each clip where it was";
      EXPECT_FALSE(stacked());
      EXPECT_EQ(message.messageInUse, r.told);
      if (!message.messageInUse) return;
      EXPECT_EQ(shown("DB_LABEL2"), skin().GetKonstante("M_PLACE_TAKEN"));
      keys("key down ESCAPE\nkey up ESCAPE\n");
      EXPECT_FALSE(message.messageInUse);
    });

  // Moved to the next bar and back, grabbed at pixels of its first bar where
  // the sums of pixels and beats came out a hair short of the line (1 and 4
  // there, 2 and 5 back) and at others: the left edge let go on a line lands
  // on that line's bar.
  for (const int grab : {0, 1, 2, 4, 5, 24, 46, 47}) {
    SCOPED_TRACE("grabbed " + std::to_string(grab) + " pixels into it");
    drag(at(0, grab, 4), at(1, grab, 4));
    ASSERT_EQ(places(), (Places{{4, 4.0}, {4, 8.0}}));
    drag(at(1, grab, 4), at(0, grab, 4));
    ASSERT_EQ(places(), (Places{{4, 0.0}, {4, 8.0}}));
  }

  // Played, one clip sounds at a time: the first bar is as loud as the third,
  // where the other clip lies alone.
  ASSERT_EQ(proxy().R_ExportAudioMix("C:\\song.wav"), 0);
  const testsupport::wave::Samples heard = testsupport::wave::read(root.path() / "c" / "song.wav");
  const auto peakOf = [&](int bar) {
    const int64_t barFrames = std::llround(4 * ae::detail::state().transport.framesPerBeat());
    float p = 0.0f;
    for (int64_t f = bar * barFrames; f < (bar + 1) * barFrames && f < heard.frames(); ++f)
      p = std::max(p, std::fabs(heard.values[std::size_t(f * heard.channels)]));
    return p;
  };
  ASSERT_GT(peakOf(2), 0.01f);
  EXPECT_NEAR(peakOf(0), peakOf(2), 0.01f * peakOf(2));
}

TEST_F(ArrangerMainScreen, ASceneButtonSwitchesToItsSceneAndTheMainButtonBack) {
  ready();
  click("MA_MIXER", 300);
  EXPECT_EQ(main->organizer().actualScene(), "MIXER");
  click("MA_MAIN", 300);
  EXPECT_EQ(main->organizer().actualScene(), "MAIN");
}

// Play where the song has ended, by its button and by Space, twice, on both
// installations: the song plays again from its start, Play lit, and does not
// run on past its end; a song with nothing in it does not start at all.
class PlayAtTheSongsEnd : public ArrangerMainScreen, public ::testing::WithParamInterface<Installation> {};
INSTANTIATE_TEST_SUITE_P(Installations, PlayAtTheSongsEnd, ::testing::ValuesIn(kBothInstallations), installationName);

TEST_P(PlayAtTheSongsEnd, PlaysTheSongFromItsStart) {
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  const auto plays = [] { return plat::audioengine::songPlaying(); };
  const auto lit = [&] { return skin().GetButtonState(index("MA_PLAY")) == "active"; };
  const auto position = [&] {
    double pos = 0.0;
    proxy().R_GetPlayPos(pos);
    return pos;
  };
  const struct {
    const char* name;
    std::function<void()> press;
  } doors[] = {
      {"Play", [&] { click("MA_PLAY", 300); }},
      {"Space", [&] { keys("key down SPACE\nkey up SPACE\n"); }},
  };
  if (GetParam() == Installation::Fresh) {
    ASSERT_EQ(proxy().R_GetMixLength(), 0.0) << "a fresh installation starts with an empty song";
    for (const auto& door : doors)
      for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(std::string(door.name) + " on an empty song, time " + std::to_string(time));
        door.press();
        EXPECT_FALSE(plays());
        EXPECT_FALSE(lit());
        EXPECT_FALSE(arranger().isPlaying);
        EXPECT_EQ(position(), 0.0);
        EXPECT_EQ(main->state().CurrentBar, 1);
      }
  }
  // Two bars of the demo tone on a track of their own: the song lasts longer
  // than the look at it playing.
  char name[] = "TonA";
  char file[] = "C:\\Quelbo\\Morvel4\\Program\\TonA.Wav";
  for (int bar = 0; bar < 2; ++bar)
    plat::audioengine::ArrangerCreateNewClip(7, float(bar * 4), 4.0, name, file, 1, 0, 0, 0, 0, 0, -1);
  const double end = proxy().R_GetMixLength() * 4.0;
  ASSERT_GE(end, 8.0);
  for (const auto& door : doors)
    for (int time = 1; time <= 2; ++time) {
      SCOPED_TRACE(std::string(door.name) + " at the song's end, time " + std::to_string(time));
      // The song played from its last bar to its end, where it stops by itself.
      click("MA_END");
      click("MA_PLAY");
      for (int waited = 0; plays() && waited < 100; ++waited) ASSERT_TRUE(runFor(100));
      ASSERT_FALSE(plays()) << "the song stops at its end";
      ASSERT_GE(position(), end);
      door.press();
      EXPECT_TRUE(plays());
      EXPECT_TRUE(lit());
      EXPECT_LT(position(), end) << "played on past the song's end";
      EXPECT_EQ(main->state().CurrentBar, 1);
      ASSERT_TRUE(runFor(1500));
      EXPECT_TRUE(plays()) << "a second and a half on";
      EXPECT_TRUE(lit()) << "a second and a half on";
      click("MA_STOP");
    }
}

// Headless there is no desktop to put the screen away to: the minimise
// button leaves it as it was, and the next click works.
TEST_F(ArrangerMainScreen, MinimiseWithoutADesktopKeepsTheScreen) {
  ready();
  click("MA_MIN", 300);
  const auto background = static_cast<plat::gui::Hwnd>(skin().GetSceneWindowHwnd(0));
  EXPECT_TRUE(plat::gui::ws().isShown(background));
  click("MA_MIXER", 300);
  EXPECT_EQ(main->organizer().actualScene(), "MIXER");
}

}  // namespace
