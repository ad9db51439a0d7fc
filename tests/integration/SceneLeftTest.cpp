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

  // A click, and the commands it sent that came from another element of the
  // scene (the elements named with `prefix`) than the one clicked: a command
  // sent through the skin on the program's behalf.
  // A level meter the scene's own work sets back loudly (`meter`) is no press.
  std::vector<std::string> clickOnly(const std::string& element, const std::string& prefix,
                                     const std::string& meter = {}) {
    plat::gui::takeReached();
    clickOn(element);
    std::vector<std::string> others;
    for (const std::string& what : plat::gui::takeReached())
      if (what.rfind("command " + prefix, 0) == 0 && what.rfind("command " + element + " ", 0) != 0 &&
          (meter.empty() || what.rfind("command " + meter + " ", 0) != 0))
        others.push_back(what);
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
  std::function<void()> show;        // its scene shown
  std::function<void()> turnOn;      // put on, the scene shown
  std::vector<const char*> lights;   // the buttons lit while it is on
  std::function<bool()> held;        // whether the program still holds it on
  const char* prefix;                // the elements of the scene it is on in
  std::vector<const char*> leftFor;  // the buttons that leave it
  const char* meter = "";            // its level meter, which its Stop sets back to 0 loudly
};

class SceneLeftWith : public SceneLeft, public ::testing::WithParamInterface<const char*> {
 protected:
  Thing thing(const std::string& what) {
    const auto clicks = [this](std::vector<const char*> elements) {
      return [this, elements] {
        for (const char* element : elements) clickOn(element);
      };
    };
    const auto switches = [this](std::vector<const char*> elements) {
      return [this, elements] {
        for (const char* element : elements) on(element);
      };
    };
    if (what == "generator")  // a looped pattern and the metronome
      return {clicks({"MA_HYPERGENERATOR"}),
              switches({"HG_LOOP", "HG_PLAY", "HG_METRO"}),
              {"HG_PLAY", "HG_METRO"},
              [this] { return feature<qb_HyperGenerator>().matrixPlay || feature<qb_HyperGenerator>().isClicky; },
              "HG_",
              {"MA_MAIN", "MA_MIXER", "MA_BASSGENERATOR", "MA_HYPERGENERATOR"}};
    if (what == "groove")  // the looped groove and the metronome
      return {clicks({"MA_GROOVEGENERATOR", "DP_GG_MATRIX"}),
              switches({"DM_LOOP_MATRIX", "DM_PLAY", "DM_METRONOME"}),
              {"DM_PLAY", "DM_METRONOME"},
              [this] { return feature<qb_DrumMatrix>().matrixPlay || feature<qb_DrumMatrix>().isClicky; },
              "DM_",
              {"MA_MAIN", "MA_RECORDINGSTUDIO"}};
    if (what == "noise")  // the noise generator's pattern
      return {clicks({"MA_CHORDGENERATOR"}),
              switches({"NG_PLAY"}),
              {"NG_PLAY"},
              [this] { return feature<qb_NoiseGenerator>().matrixPlay; },
              "NG_",
              {"MA_MAIN", "MA_FXSTUDIO"}};
    if (what == "effects")  // the effects studio's Metro and A, left for another page too
      return {clicks({"MA_FXSTUDIO", "FX_FXTIME"}),
              switches({"FX_METRO", "FX_A"}),
              {"FX_METRO", "FX_A"},
              [this] { return feature<qb_SampleEditor>().isClicky || feature<qb_SampleEditor>().isA; },
              "FX_",
              {"MA_MAIN", "FX_FXEQ"}};
    if (what == "take")  // a take being recorded with the metronome
      return {clicks({"MA_RECORDINGSTUDIO"}),
              [this] {
                on("RS_METRO");
                clickOn("RS_RECORD");
                letWorkGo();
                ASSERT_TRUE(runFor(500));
              },
              {"RS_METRO"},
              [this] { return feature<qb_RecordingStudio>().rec || feature<qb_RecordingStudio>().isClicky; },
              "RS_",
              {"MA_MAIN", "MA_HYPERGENERATOR"},
              "RS_VOLUME_PEGEL01"};
    if (what == "song")  // the song, left for a scene that stops it loudly and one that stops it quietly
      return {clicks({"MA_MAIN"}),
              switches({"MA_PLAY"}),
              {"MA_PLAY"},
              [this] { return feature<qb_Arranger>().isPlaying || songPlays(); },
              "MA_",
              {"MA_HYPERGENERATOR", "MA_RECORDINGSTUDIO"}};
    if (what == "pool")  // the pool's window, closed by its own close
      return {clicks({"MA_MAIN"}),
              switches({"MA_SAMPLEPOOL"}),
              {"MA_SAMPLEPOOL"},
              [this] { return main->organizer().poolInUse(); },
              "MA_",
              {"SP_CLOSE"}};
    // the 3D studio's full screen, which takes the pool away as the pool's own close does
    return {clicks({"MA_ANIMATOR"}),
            [this] {
              key("SPACE");
              ASSERT_TRUE(songPlays());
              on("MA_SAMPLEPOOL");
              ASSERT_TRUE(main->organizer().poolInUse());
              EXPECT_EQ(clickOnly("AN_FULLSCREEN", "MA_"), std::vector<std::string>{});
              EXPECT_FALSE(main->organizer().poolInUse());
              EXPECT_FALSE(lit("MA_SAMPLEPOOL"));
              key("A");  // any key ends full screen
            },
            {},
            [this] { return songPlays() || main->organizer().poolInUse(); },
            "AN_",
            {"MA_MAIN"}};
  }
};
INSTANTIATE_TEST_SUITE_P(Things, SceneLeftWith,
                         ::testing::Values("generator", "groove", "noise", "effects", "take", "song", "pool",
                                           "fullscreen"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_P(SceneLeftWith, WhatIsOnStopsByItsOwnersMembersAndNoCommandComesBackThroughTheSkin) {
  const Thing on = thing(GetParam());
  startedOn(Installation::Fresh, false);
  ASSERT_TRUE(runFor(300));
  recordInput();
  plat::gui::keepReached(true);
  for (const char* button : on.leftFor) {
    SCOPED_TRACE(std::string("left by ") + button);
    on.show();
    on.turnOn();
    if (HasFatalFailure()) return;
    for (const char* light : on.lights) ASSERT_TRUE(lit(light)) << light;
    ASSERT_TRUE(on.held());
    EXPECT_EQ(clickOnly(button, on.prefix, on.meter), std::vector<std::string>{});
    EXPECT_FALSE(on.held());
    for (const char* light : on.lights) EXPECT_FALSE(lit(light)) << light;
    letWorkGo();
  }
}

}  // namespace
