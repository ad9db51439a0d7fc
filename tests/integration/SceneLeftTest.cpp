// A scene left with something on in it: what plays there stops and its
// switches go out, as before, and no command of the scene left comes back
// in through the skin: each feature stops its own by its own members. One
// program run for each thing that is on, every scene it is left for in turn
// (the promises are looked at after every step).
#include <cstdlib>

#include "ProgramFixture.h"
#include "features/arranger/qb_Arranger.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/generators/qb_HyperGenerator.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "features/groove/qb_DrumMatrix.h"
#include "features/recording/qb_RecordingStudio.h"
#include "platform/audioengine/entry/EngineState.h"

using namespace programtest;

namespace {

namespace ae = plat::audioengine;

class SceneLeft : public DemoSongProgramTest {
 protected:
  void TearDown() override {
    plat::gui::keepReached(false);
    if (!input_.empty()) unsetenv("QUELBO_RECORD_INPUT");
    DemoSongProgramTest::TearDown();
  }
  MCAppMaster2& master() { return *main->appMaster(); }
  bool lit(const std::string& element) {
    return master().GetButtonState(master().GetElementIndex(element)) == "active";
  }
  template <class Feature>
  Feature& feature() {
    return *main->features().find<Feature>();
  }
  static bool songPlays() { return ae::detail::state().transport.playing; }

  // A click, and the commands it sent that came from any element but the
  // one clicked: a command sent through the skin on the program's behalf.
  std::vector<std::string> clickOnly(const std::string& element) {
    plat::gui::takeReached();
    clickOn(element);
    std::vector<std::string> others;
    for (const std::string& what : plat::gui::takeReached())
      if (what.rfind("command ", 0) == 0 && what.rfind("command " + element + " ", 0) != 0) others.push_back(what);
    return others;
  }
  // A switch clicked on unless it is lit already.
  void on(const std::string& element) {
    if (!lit(element)) clickOn(element);
  }
  void key(const char* name) { keys(std::string("key down ") + name + "\nkey up " + name + "\n"); }
  void recordInput() {
    const std::filesystem::path input = root.path() / "input.wav";
    ASSERT_TRUE(testsupport::wave::writeSine(input, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 4 * 44100));
    input_ = input.string();
    setenv("QUELBO_RECORD_INPUT", input_.c_str(), 1);
  }

  std::string input_;
};

// Something on in a scene: how it is shown and put on, and what holds it.
struct Thing {
  const char* what;
  std::vector<const char*> show;     // the clicks that show its scene
  std::function<void()> turnOn;      // put on, the scene shown
  std::vector<const char*> lights;   // the buttons lit while it is on
  std::function<bool()> held;        // whether the program still holds it on
  std::vector<const char*> leftFor;  // the scene buttons it is left by
};

TEST_F(SceneLeft, WhatIsOnStopsByItsOwnersMembersAndNoCommandComesBackThroughTheSkin) {
  const std::vector<Thing> things = {
      {"a generator's looped pattern and its metronome",
       {"MA_HYPERGENERATOR"},
       [&] {
         on("HG_LOOP");
         on("HG_PLAY");
         on("HG_METRO");
       },
       {"HG_PLAY", "HG_METRO"},
       [&] { return feature<qb_HyperGenerator>().matrixPlay || feature<qb_HyperGenerator>().isClicky; },
       {"MA_MAIN", "MA_MIXER", "MA_BASSGENERATOR", "MA_HYPERGENERATOR"}},
      {"the groove and its metronome",
       {"MA_GROOVEGENERATOR", "DP_GG_MATRIX"},
       [&] {
         on("DM_LOOP_MATRIX");
         on("DM_PLAY");
         on("DM_METRONOME");
       },
       {"DM_PLAY", "DM_METRONOME"},
       [&] { return feature<qb_DrumMatrix>().matrixPlay || feature<qb_DrumMatrix>().isClicky; },
       {"MA_MAIN", "MA_RECORDINGSTUDIO"}},
      {"the noise generator's pattern",
       {"MA_CHORDGENERATOR"},
       [&] { on("NG_PLAY"); },
       {"NG_PLAY"},
       [&] { return feature<qb_NoiseGenerator>().matrixPlay; },
       {"MA_MAIN", "MA_FXSTUDIO"}},
      {"the effects studio's Metro and A",
       {"MA_FXSTUDIO", "FX_FXTIME"},
       [&] {
         on("FX_METRO");
         on("FX_A");
       },
       {"FX_METRO", "FX_A"},
       [&] { return feature<qb_SampleEditor>().isClicky || feature<qb_SampleEditor>().isA; },
       {"MA_MAIN", "FX_FXEQ"}},
      {"a take being recorded with the metronome",
       {"MA_RECORDINGSTUDIO"},
       [&] {
         on("RS_METRO");
         clickOn("RS_RECORD");
         letWorkGo();
         ASSERT_TRUE(runFor(500));
       },
       {"RS_METRO"},
       [&] { return feature<qb_RecordingStudio>().rec || feature<qb_RecordingStudio>().isClicky; },
       {"MA_MAIN", "MA_HYPERGENERATOR"}},
      {"the song",
       {"MA_MAIN"},
       [&] { on("MA_PLAY"); },
       {"MA_PLAY"},
       [&] { return feature<qb_Arranger>().isPlaying || songPlays(); },
       {"MA_HYPERGENERATOR", "MA_RECORDINGSTUDIO"}},
      {"the pool's window",
       {"MA_MAIN"},
       [&] { on("MA_SAMPLEPOOL"); },
       {"MA_SAMPLEPOOL"},
       [&] { return main->organizer().poolInUse(); },
       {"SP_CLOSE"}},
      {"the 3D studio's full screen over the pool",
       {"MA_ANIMATOR"},
       [&] {
         key("SPACE");
         ASSERT_TRUE(songPlays());
         on("MA_SAMPLEPOOL");
         ASSERT_TRUE(main->organizer().poolInUse());
         // Full screen takes the pool away as the pool's own close does.
         EXPECT_EQ(clickOnly("AN_FULLSCREEN"), std::vector<std::string>{});
         EXPECT_FALSE(main->organizer().poolInUse());
         EXPECT_FALSE(lit("MA_SAMPLEPOOL"));
         key("A");  // any key ends full screen
       },
       {},
       [&] { return songPlays() || main->organizer().poolInUse(); },
       {"MA_MAIN"}},
  };
  for (const Thing& thing : things) {
    SCOPED_TRACE(thing.what);
    startedOn(Installation::Fresh, false);
    ASSERT_TRUE(runFor(300));
    recordInput();
    plat::gui::keepReached(true);
    for (const char* button : thing.leftFor) {
      SCOPED_TRACE(std::string("left by ") + button);
      for (const char* click : thing.show) clickOn(click);
      thing.turnOn();
      if (HasFatalFailure()) return;
      for (const char* light : thing.lights) ASSERT_TRUE(lit(light)) << light;
      ASSERT_TRUE(thing.held());
      EXPECT_EQ(clickOnly(button), std::vector<std::string>{});
      EXPECT_FALSE(thing.held());
      for (const char* light : thing.lights) EXPECT_FALSE(lit(light)) << light;
      letWorkGo();
    }
    plat::gui::keepReached(false);
    main.reset();
  }
}

}  // namespace
