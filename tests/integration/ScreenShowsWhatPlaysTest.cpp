// What the screen shows is what the program holds and plays: Play is lit
// exactly while the song plays, whatever scene stopped it, each gesture made
// twice on a fresh and on a used installation.
#include <cstdlib>

#include "ProgramFixture.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/audioengine/Facts.h"
#include "platform/audioengine/entry/EngineState.h"
#include "skin/elements/MCTimeAndTune.h"
#include "skin/elements/TimeAndTuneForm.h"

using namespace programtest;

namespace {

namespace ae = plat::audioengine;

class ScreenShowsWhatPlays : public DemoSongProgramTest, public ::testing::WithParamInterface<Installation> {
 protected:
  static bool songPlays() { return ae::detail::state().transport.playing; }
  bool playLit() {
    MCAppMaster2& m = *main->appMaster();
    return m.GetButtonState(m.GetElementIndex("MA_PLAY")) == "active";
  }
};
INSTANTIATE_TEST_SUITE_P(Installations, ScreenShowsWhatPlays, ::testing::ValuesIn(kBothInstallations),
                         installationName);

// A scene's button clicked while the song plays, and the main scene's after it.
struct SceneVisit {
  const char* button;
  bool songPlaysOn;
};

TEST_P(ScreenShowsWhatPlays, PlayIsLitExactlyWhileTheSongPlaysAndOneClickPlaysAfterEveryScene) {
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  const SceneVisit visits[] = {
      {"MA_FXSTUDIO", false},       {"MA_RECORDINGSTUDIO", false}, {"MA_VOICEGENERATOR", false},
      {"MA_CHORDGENERATOR", false}, {"MA_ANIMATOR", false},        {"MA_HYPERGENERATOR", false},
      {"MA_BASSGENERATOR", false},  {"MA_GROOVEGENERATOR", false}, {"MA_MIXER", true},
  };
  for (const SceneVisit& visit : visits) {
    SCOPED_TRACE(visit.button);
    repeated(2, [&](int) {
      clickOn("MA_PLAY");
      ASSERT_TRUE(songPlays());
      clickOn(visit.button);
      clickOn("MA_MAIN");
      ASSERT_EQ(main->organizer().actualScene(), "MAIN");
      EXPECT_EQ(songPlays(), visit.songPlaysOn);
      EXPECT_EQ(playLit(), songPlays()) << "Play is lit exactly while the song plays";
      if (!songPlays()) {
        clickOn("MA_PLAY");
        EXPECT_TRUE(songPlays()) << "one click on Play plays";
        EXPECT_TRUE(playLit());
      }
      clickOn("MA_STOP");
      EXPECT_FALSE(songPlays());
      EXPECT_FALSE(playLit());
    });
  }
}

// A generator's Play is lit exactly while its pattern sounds, looped with
// the song or previewed for a bar: pressed with a pattern and with none,
// through a preview's end, and put out by Stop, by Play, by Loop, by the
// main scene's Stop and by leaving the scene (the promise is looked at
// after every step).
TEST_P(ScreenShowsWhatPlays, AGeneratorsPlayIsLitExactlyWhileItsPatternSounds) {
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  struct Generator {
    const char* prefix;
    std::vector<const char*> shows;  // the clicks that show its scene
    const char* loop;
    const char* clear;  // empties its pattern
  };
  const Generator generators[] = {{"HG_", {"MA_HYPERGENERATOR"}, "HG_LOOP", "HG_CLEAR"},
                                  {"BG_", {"MA_BASSGENERATOR"}, "BG_LOOP", "BG_CLEAR"},
                                  {"DM_", {"MA_GROOVEGENERATOR", "DP_GG_MATRIX"}, "DM_LOOP_MATRIX", "DM_RESET"}};
  // Each gesture's clicks ("LOOP" the generator's loop switch, "wait" a
  // bar and more, "MA_..." the main scene's), starting with Loop out.
  const std::vector<std::vector<std::string>> gestures = {
      {"PLAY", "wait"},                                           // a bar's preview, to its end
      {"PLAY", "PLAY"},                                           // a preview put out at once
      {"LOOP", "PLAY", "wait", "STOP", "LOOP"},                   // looped, then Stop
      {"LOOP", "PLAY", "PLAY", "LOOP"},                           // looped, then Play again
      {"LOOP", "PLAY", "LOOP"},                                   // looped, then Loop out
      {"LOOP", "PLAY", "MA_MAIN", "MA_STOP", "SHOW", "LOOP"},     // the scene left, the song stopped
      {"CLEAR", "PLAY", "wait", "LOOP", "PLAY", "STOP", "LOOP"},  // no pattern to play
  };
  const auto lit = [&](const std::string& element) {
    MCAppMaster2& m = *main->appMaster();
    return m.GetButtonState(m.GetElementIndex(element)) == "active";
  };
  for (const Generator& g : generators) {
    const auto show = [&] {
      for (const char* click : g.shows) clickOn(click);
      ASSERT_TRUE(runFor(300));
    };
    for (const auto& gesture : gestures) {
      SCOPED_TRACE(std::string(g.prefix) + " " + gesture.front() + " .. " + gesture.back() + " of " +
                   std::to_string(gesture.size()));
      show();
      repeated(timesOn(GetParam()), [&](int) {
        for (const std::string& click : gesture) {
          if (click == "wait")
            ASSERT_TRUE(runFor(2500));
          else if (click == "SHOW")
            show();
          else
            clickOn(click == "LOOP"              ? g.loop
                    : click == "CLEAR"           ? g.clear
                    : click.rfind("MA_", 0) == 0 ? click
                                                 : g.prefix + click);
        }
        ASSERT_TRUE(runFor(2500));
        EXPECT_FALSE(lit(std::string(g.prefix) + "PLAY")) << "Play lit after the gesture";
        EXPECT_FALSE(lit(g.loop));
      });
      clickOn("MA_MAIN");
    }
  }
}

// Metro and A lit on the effects studio's Time page when the program ends
// (its window closed) are out at the next start: nothing of them is heard
// over the scenes until the page shows and they are lit again.
TEST_P(ScreenShowsWhatPlays, MetroAndALitAtTheEndAreOutAtTheNextStart) {
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  MCAppMaster2* m = main->appMaster();
  const auto lit = [&](const char* element) { return m->GetButtonState(m->GetElementIndex(element)) == "active"; };
  repeated(2, [&](int) {
    clickOn("MA_FXSTUDIO");
    clickOn("FX_FXTIME");
    for (const char* element : {"FX_METRO", "FX_A"})
      if (!lit(element)) clickOn(element);
    ASSERT_TRUE(ae::detail::state().editor.metronome);
    ASSERT_TRUE(ae::detail::state().editor.tuneAOn);
    restart(false);
    m = main->appMaster();
    EXPECT_FALSE(ae::detail::state().editor.metronome) << "the metronome clicks after the start";
    EXPECT_FALSE(ae::detail::state().editor.tuneAOn) << "A sounds after the start";
    EXPECT_FALSE(lit("FX_METRO"));
    EXPECT_FALSE(lit("FX_A"));
  });
}

// The power-sweep page draws the sweep the engine holds at every start and
// after each of its presets; the factory "Slow Sweep Up" sweeps up, slowly.
TEST_P(ScreenShowsWhatPlays, ThePowerSweepDrawnIsTheSweepHeard) {
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  // Looked up afresh: each try ends with a restart.
  const auto studio = [&]() -> qb_SampleEditor& { return *main->features().find<qb_SampleEditor>(); };
  const auto drawnIsHeard = [&] {
    MCAppMaster2& m = *main->appMaster();
    auto* display = dynamic_cast<MCTimeAndTune*>(m.element(m.GetElementIndex("FX_POWERSWEEP_DISPLAY")));
    ASSERT_NE(display, nullptr);
    // Within a pixel of the curve.
    const double pixel = 1000.0 / plat::gui::ws().windowRect(display->pad().hwnd()).height();
    for (int32_t i = 1; i <= 23; ++i) {
      double x = 0, y = 0;
      display->GetTTValues(x, y, i);
      EXPECT_NEAR(y, 1000 * ae::GetSweepSliderValue(i / 23.0, 23), pixel) << "point " << i;
    }
  };
  const auto choose = [&](int32_t entry) {
    const int32_t steps = entry - studio().pListIndex;
    const std::string key = steps < 0 ? "UP" : "DOWN";
    clickOn("FX_POWERSWEEP_COMBOBOX");
    for (int i = 0; i < std::abs(steps); ++i) keys("key down " + key + "\nkey up " + key + "\n");
    clickOn("FX_POWERSWEEP_COMBOBOX");
    ASSERT_EQ(studio().pListIndex, entry);
  };
  repeated(2, [&](int) {
    clickOn("MA_FXSTUDIO");
    clickOn("FX_FXPOWERSWEEP");
    {
      SCOPED_TRACE("as the page first shows");
      drawnIsHeard();
    }
    for (const int32_t entry : {1, 2, 3, 4, 0}) {
      SCOPED_TRACE("preset " + std::to_string(entry + 1));
      choose(entry);
      drawnIsHeard();
    }
    // "Slow Sweep Up": from the bottom to the top, only a third of the way up at its middle.
    EXPECT_LT(ae::GetSweepSliderValue(0.0, 23), 0.05);
    EXPECT_GT(ae::GetSweepSliderValue(1.0, 23), 0.95);
    EXPECT_LT(ae::GetSweepSliderValue(0.5, 23), 0.4);
    clickOn("MA_MAIN");
    restart(false);
  });
}

// The effects studio's echo and reverb type buttons: the one clicked is the
// only one lit, and the engine holds its type. The rows were no radio group:
// the first stayed lit beside the one clicked.
TEST_P(ScreenShowsWhatPlays, TheTypeLitIsTheTypeHeard) {
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  MCAppMaster2& m = *main->appMaster();
  const struct {
    const char* row;  // the buttons are the row's name with the type's word
    bool (*held)(const std::string&, double&);
    const char* key;
  } rows[] = {
      {"FX_ECHO_", &ae::editorEffect, "EchoType"},
      {"FX_REVERB_", &ae::editorEffect, "ReverbType"},
  };
  const char* words[] = {"EINS", "ZWEI", "DREI", "VIER", "FUENF"};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    const auto state = [&](int32_t type) {
      return m.GetButtonState(m.GetElementIndex(std::string(row.row) + words[type]));
    };
    repeated(2, [&](int) {
      clickOn("MA_FXSTUDIO");
      clickOn("FX_FXPOWERSWEEP");
      for (const int32_t type : {3, 1, 4, 0, 2}) {
        clickOn(std::string(row.row) + words[type]);
        for (int32_t b = 0; b < 5; ++b) EXPECT_EQ(state(b), b == type ? "active" : "passive") << "button " << b + 1;
        double held = -1;
        EXPECT_TRUE(row.held(row.key, held));
        EXPECT_EQ(held, type);
      }
      clickOn("MA_MAIN");
    });
  }
}

// While a clip is dragged the display under "Bar" shows the bar it would
// start on, and the song's bar again once it is let go; "Time" keeps the time.
TEST_P(ScreenShowsWhatPlays, ADraggedClipsBarShowsUnderBar) {
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  MCAppMaster2& m = *main->appMaster();
  const auto& clips = ae::detail::state().model.song().clips;
  ASSERT_FALSE(clips.empty());
  const auto at = [&](double beat, int32_t track) {
    ElementControl* e = m.element(m.GetElementIndex("MA_TRACKWINDOW"));
    SceneWindow* scene = m.sceneWindow(m.GetSceneIndex("MAIN"));
    return plat::gui::ws().clientToScreen(
        static_cast<plat::gui::Hwnd>(scene->hWnd()),
        {e->BLeft + int(beat / 4.0 * ae::detail::kBarWidth) + 5,
         e->BTop + ae::detail::kRulerHeight + track * ae::detail::kTrackHeight + ae::detail::kTrackHeight / 2});
  };
  repeated(2, [&](int) {
    const ae::Clip clip = clips.front();
    const std::string bar = textShown("MA_DISPLAY_POS"), time = textShown("MA_DISPLAY_TIME");
    // Held three bars further on.
    script("move " + pointText(at(clip.pos, clip.track)) + "\ndown left\nwait 50\nmove " +
           pointText(at(clip.pos + 6.0, clip.track)) + "\nwait 50\nmove " + pointText(at(clip.pos + 12.0, clip.track)) +
           "\nwait 100\n");
    ASSERT_TRUE(runFor(300));
    const int32_t lands = int32_t(clip.pos / 4.0) + 4;
    EXPECT_EQ(textShown("MA_DISPLAY_POS"), "Bar " + std::to_string(lands));
    EXPECT_EQ(textShown("MA_DISPLAY_TIME"), time);
    script("up left\nwait 100\n");
    ASSERT_TRUE(runFor(300));
    EXPECT_EQ(textShown("MA_DISPLAY_POS"), bar) << "the song's bar again";
    // Back where it was, for the next try.
    keys("key down CONTROL\nkey down Z\nkey up Z\nkey up CONTROL\n");
  });
}

// The File menu lists every mix saved or opened in this run, by whatever
// door: here the track window's "Save mix..." and "Load mix...".
TEST_P(ScreenShowsWhatPlays, TheFileMenuListsEveryMixSavedOrOpened) {
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  const auto& recent = main->state().RecentMixes;
  repeated(2, [&](int i) {
    const std::string name = "listed " + std::to_string(i);
    menuEntry(2);
    typeName(name);
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent.back(), "C:\\Quelbo\\Mix\\" + name + ".mix");
  });
  menuEntry(1);
  typeName("listed 1.mix");
  ASSERT_TRUE(runFor(200));
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent.back(), "C:\\Quelbo\\Mix\\listed 1.mix") << "opened last";
}

// A file dropped on the 3D studio's track becomes a clip at the bar and
// track under the pointer, as on the main scene's track window; on a clip it
// is not placed, and on the studio's picture or sliders nothing lands.
TEST_P(ScreenShowsWhatPlays, AFileDroppedOnTheStudiosTrackLandsUnderThePointerAndNowhereElse) {
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  clickOn("MA_ANIMATOR");
  ASSERT_EQ(main->organizer().actualScene(), "ANIMATOR");
  MCAppMaster2& m = *main->appMaster();
  const auto& clips = ae::detail::state().model.song().clips;
  ASSERT_FALSE(clips.empty());
  const ae::Clip lying = clips.front();
  // The middle of a row of the studio's track, a few pixels into a bar (both from 0).
  const auto onTrack = [&](int32_t bar, int32_t track) {
    ElementControl* e = m.element(m.GetElementIndex("AN_ANIMATORTRACK"));
    SceneWindow* scene = m.sceneWindow(m.GetSceneIndex("ANIMATOR"));
    return plat::gui::ws().clientToScreen(
        static_cast<plat::gui::Hwnd>(scene->hWnd()),
        {e->BLeft + bar * ae::detail::kBarWidth + 5,
         e->BTop + ae::detail::kRulerHeight + track * ae::detail::kTrackHeight + ae::detail::kTrackHeight / 2});
  };
  const std::filesystem::path file = root.path() / "c/Quelbo/Morvel4/Program/TonA.Wav";
  const auto drop = [&](plat::Point at) {
    script("drop " + pointText(at) + " " + file.string() + "\n");
    ASSERT_TRUE(runFor(300));
    keys("key down RETURN\nkey up RETURN\n");  // a notice, if one shows
  };
  repeated(2, [&](int i) {
    std::size_t before = clips.size();
    drop(onTrack(8 + i, 2));
    ASSERT_EQ(clips.size(), before + 1) << "a drop on a free place of the track";
    EXPECT_EQ(clips.back().track, 2);
    EXPECT_EQ(clips.back().pos, (8.0 + i) * 4.0);
    before = clips.size();
    drop(onTrack(int32_t(lying.pos / 4.0), lying.track));
    EXPECT_EQ(clips.size(), before) << "a drop on a clip";
    for (const char* elsewhere : {"AN_PREVIEWWINDOW", "AN_SCALE01", "AN_INTENSITY01"}) {
      SCOPED_TRACE(elsewhere);
      drop(centreOf(elsewhere));
      EXPECT_EQ(clips.size(), before) << "nothing lands off the track";
    }
  });
}

}  // namespace
