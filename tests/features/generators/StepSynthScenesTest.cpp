// The hyper and bass generator scenes against the test kit's recording skin: the
// transport, key and clear buttons, the matrix events and the context menu
// become engine calls; the start restores the metronome and the sound name;
// the export writes the pattern and makes it a sample of the pool. Every case
// runs for both generators: the bass scene's calls are the hyper scene's with
// "Bass" for "Hyper", apart from the slides only it has.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/generators/qb_BassGenerator.h"
#include "features/generators/qb_HyperGenerator.h"
#include "features/groove/GrooveFixture.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "features/message/qb_Message.h"
#include "support/kit/RecordingMessages.h"

namespace {

using groovetest::Calls;
using plat::text::zeroPadded;

constexpr const char* kSynthProgram = "C:\\Quelbo\\Morvel4\\Program\\";

std::vector<std::string> stepSynthSceneNames() {
  std::vector<std::string> names;
  for (const std::string p : {"HG_", "BG_"}) {
    for (const char* n : {"PLAY", "LOOP", "STOP", "METRO", "CLEAR"}) names.push_back(p + n);
    for (int i = 1; i <= 16; ++i) names.push_back(p + zeroPadded(i, 2) + "_16TH");
    for (int i = 1; i <= 25; ++i) names.push_back(p + "KEY_" + zeroPadded(i, 2));
    for (const char* n : {"BACKGROUND", "MATRIX", "TAKTLEISTE"}) names.push_back(p + n);
    names.push_back(p == "HG_" ? "HG_HYPERTRACK" : "BG_BASSTRACK");
    names.push_back(p + "CLOSE");  // an element of the scene the controller does not own
  }
  for (const char* n : {"MA_PLAY", "MA_STOP", "MA_DISPLAY_NAME"}) names.emplace_back(n);
  return names;
}

// The hyper scene's expectation made the bass scene's.
std::string forBass(std::string text) {
  for (auto [from, to] : {std::pair{"Hyper", "Bass"}, std::pair{"HG_", "BG_"}, std::pair{"hyper_", "bass_"},
                          std::pair{"HYPER_", "BASS_"}})
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
      text.replace(at, std::string(from).size(), to);
  return text;
}

class StepSynthScenesTest : public ::testing::Test, public kit::FeatureWorld {
 protected:
  void SetUp() override {
    world.services().foundation.values.ProgramFolder = kSynthProgram;
    app.state.ProgramFolder = kSynthProgram;
    skin.names = stepSynthSceneNames();
    organizer.scene = "DRUMPADS";
    arranger = std::make_unique<qb_Arranger>(app);
    arranger->PLAY_I = index("MA_PLAY");
    arranger->STOP_I = index("MA_STOP");
    arranger->DISPLAY_NAME_I = index("MA_DISPLAY_NAME");
    app.features.add("qb_Arranger", *arranger);
    app.features.add("qb_SamplePool", pool);
    app.features.add("qb_Message", message);
    hyper = std::make_unique<qb_HyperGenerator>(app);
    bass = std::make_unique<qb_BassGenerator>(app);
    app.features.add("qb_HyperGenerator", *hyper);
    app.features.add("qb_BassGenerator", *bass);
    skin.routeTo({{"HG_", hyper.get()}, {"BG_", bass.get()}});
    hyper->FirstInit();
    bass->FirstInit();
    calls({});
  }

  std::string state(const std::string& name) { return skin.states[index(name)]; }
  // A click as the skin sends it: a toggle has its new state already.
  int32_t click(FeatureController& c, const std::string& name, const char* newState = "") {
    if (*newState) skin.states[index(name)] = newState;
    return c.TakeCommand("CMD", "", name, index(name), "");
  }
  // The engine calls of these names since the last look.
  static Calls calls(std::initializer_list<const char*> names) { return kit::takeEngineCalls(names); }
  static Calls generatorCalls(bool isBass) {
    return isBass ? calls({"BassPlay", "BassPreview", "BassClearMatrix", "BassPlayKey", "SetPlaybackType"})
                  : calls({"HyperPlay", "HyperPreview", "HyperClearMatrix", "HyperPlayKey", "SetPlaybackType"});
  }
  struct Scene {
    const char* label;
    bool isBass;
    FeatureController* controller;
    std::string prefix;
  };
  std::vector<Scene> scenes() { return {{"hyper", false, hyper.get(), "HG_"}, {"bass", true, bass.get(), "BG_"}}; }
  template <class F>
  void eachScene(F f) {
    for (const Scene& s : scenes()) {
      SCOPED_TRACE(s.label);
      if (s.isBass)
        f(s, *bass);
      else
        f(s, *hyper);
    }
  }

  qb_SamplePool pool{app};
  qb_Message message{app};
  std::unique_ptr<qb_Arranger> arranger;
  std::unique_ptr<qb_HyperGenerator> hyper;
  std::unique_ptr<qb_BassGenerator> bass;
};

TEST_F(StepSynthScenesTest, ButtonsBecomeEngineCallsAndTransportState) {
  struct Click {
    const char* element;
    const char* newState;
  };
  struct Case {
    const char* label;
    std::vector<Click> clicks;
    Calls hyperCalls;
    bool matrixPlay, matrixStop, isLoopy;
  } cases[] = {
      {"stop while idle changes nothing", {{"STOP", ""}}, {}, false, false, false},
      {"play with loop off previews one bar", {{"PLAY", "active"}}, {"HyperPreview"}, true, false, false},
      {"play switched off",
       {{"PLAY", "active"}, {"PLAY", "passive"}},
       {"HyperPreview", "HyperPlay,0"},
       false,
       true,
       false},
      {"stop while previewing",
       {{"PLAY", "active"}, {"STOP", ""}},
       {"HyperPreview", "HyperPlay,0"},
       false,
       true,
       false},
      {"play with loop on loops", {{"LOOP", "active"}, {"PLAY", "active"}}, {"HyperPlay,1"}, true, false, true},
      {"loop on during a preview restarts nothing",
       {{"PLAY", "active"}, {"LOOP", "active"}},
       {"HyperPreview"},
       true,
       false,
       true},
      {"loop off stops the loop",
       {{"LOOP", "active"}, {"PLAY", "active"}, {"LOOP", "passive"}},
       {"HyperPlay,1", "HyperPlay,0"},
       false,
       true,
       false},
      {"metronome on and off",
       {{"METRO", "active"}, {"METRO", "passive"}},
       {"SetPlaybackType,3", "SetPlaybackType,1"},
       false,
       false,
       false},
      {"clear", {{"CLEAR", ""}}, {"HyperClearMatrix"}, false, false, false},
      {"first and last key",
       {{"KEY_01", ""}, {"KEY_25", ""}},
       {"HyperPlayKey,0", "HyperPlayKey,24"},
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    eachScene([&](const Scene& s, auto& g) {
      g.matrixPlay = g.matrixStop = g.isLoopy = false;
      for (const char* n : {"PLAY", "LOOP", "METRO"}) skin.states[index(s.prefix + n)] = "passive";
      for (const Click& k : c.clicks) EXPECT_EQ(click(g, s.prefix + k.element, k.newState), 1) << k.element;
      Calls expected;
      for (const std::string& e : c.hyperCalls) expected.push_back(s.isBass ? forBass(e) : e);
      EXPECT_EQ(generatorCalls(s.isBass), expected);
      EXPECT_EQ(g.matrixPlay, c.matrixPlay);
      EXPECT_EQ(g.matrixStop, c.matrixStop);
      EXPECT_EQ(g.isLoopy, c.isLoopy);
      if (c.matrixStop) {
        EXPECT_EQ(state(s.prefix + "PLAY"), "passive");
      }
    });
  }
}

TEST_F(StepSynthScenesTest, StoppingAlsoStopsTheSongButtonAndClearResetsTheMatrix) {
  eachScene([&](const Scene& s, auto& g) {
    skin.states[index("MA_PLAY")] = "active";
    arranger->isPlaying = true;
    click(g, s.prefix + "PLAY", "active");
    click(g, s.prefix + "STOP");
    EXPECT_EQ(state("MA_PLAY"), "passive");
    EXPECT_FALSE(arranger->isPlaying);

    skin.log.clear();
    click(g, s.prefix + "CLEAR");
    EXPECT_EQ(skin.calls("UB_"), Calls{"UB_ResetDrumMatrix " + std::to_string(index(s.prefix + "MATRIX"))});
  });
}

// Leaving the scene stops a pattern that plays and puts the metronome out by
// the generator's own members: Stop shown pushed, Metro set out silently,
// nothing pressed or set loudly through the skin.
TEST_F(StepSynthScenesTest, LeavingTheSceneStopsThePatternAndTheMetronomeItself) {
  struct Case {
    bool playing, clicky;
    Calls engine;  // the hyper scene's
  } cases[] = {
      {false, false, {}},
      {true, false, {"HyperPlay,0"}},
      {false, true, {"SetPlaybackType,1"}},
      {true, true, {"HyperPlay,0", "SetPlaybackType,1"}},
  };
  eachScene([&](const Scene& s, auto& g) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.playing ? "playing" : "standing") + (c.clicky ? ", metronome on" : ""));
      if (c.playing) click(g, s.prefix + "PLAY", "active");
      if (c.clicky) click(g, s.prefix + "METRO", "active");
      skin.log.clear();
      calls({});
      g.LeaveScene(false);
      Calls engine;
      for (const std::string& call : c.engine) engine.push_back(s.isBass ? forBass(call) : call);
      EXPECT_EQ(generatorCalls(s.isBass), engine);
      EXPECT_NE(state(s.prefix + "PLAY"), "active");
      EXPECT_NE(state(s.prefix + "METRO"), "active");
      EXPECT_FALSE(g.matrixPlay);
      EXPECT_FALSE(g.isClicky);
      EXPECT_EQ(skin.calls("ShowButtonPushed"), c.playing ? Calls{"ShowButtonPushed " + s.prefix + "STOP"} : Calls{});
      EXPECT_EQ(skin.calls("PushButton"), Calls{});
      EXPECT_EQ(skin.calls("SetButtonStateAndSend"), Calls{});
    }
  });
}

// With Loop on the pattern plays with the song: the playhead counts from
// where the song stood when Play was pressed.
TEST_F(StepSynthScenesTest, PlayWithLoopOnStartsThePlayheadWhereTheSongStands) {
  eachScene([&](const Scene& s, auto& g) {
    for (const char* n : {"PLAY", "LOOP"}) skin.states[index(s.prefix + n)] = "passive";
    world.services().proxy.R_AudioSeekToBar(2, false);
    arranger->playStart = -1.0;
    click(g, s.prefix + "LOOP", "active");
    click(g, s.prefix + "PLAY", "active");
    EXPECT_EQ(arranger->playStart, 8.0);
    click(g, s.prefix + "STOP");
  });
}

TEST_F(StepSynthScenesTest, AKeyIsTheOnlyOneLit) {
  eachScene([&](const Scene& s, auto& g) {
    for (const char* key : {"KEY_03", "KEY_17"}) {
      click(g, s.prefix + key, "active");
      int32_t lit = 0;
      for (int i = 1; i <= 25; ++i) lit += state(s.prefix + "KEY_" + zeroPadded(i, 2)) == "active" ? 1 : 0;
      EXPECT_EQ(lit, 1);
      EXPECT_EQ(state(s.prefix + key), "active");
    }
  });
}

TEST_F(StepSynthScenesTest, OwnElementsAnswerOneOthersAndMenuCommandsZero) {
  eachScene([&](const Scene& s, auto& g) {
    for (const char* own : {"BACKGROUND", "MATRIX", "TAKTLEISTE", "01_16TH", "16_16TH", "KEY_13"})
      EXPECT_EQ(click(g, s.prefix + own), 1) << own;
    EXPECT_EQ(click(g, s.isBass ? "BG_BASSTRACK" : "HG_HYPERTRACK"), 1);
    EXPECT_EQ(click(g, s.prefix + "CLOSE"), 0);
    EXPECT_EQ(click(g, "MA_PLAY"), 0);
    calls({});
    EXPECT_EQ(g.TakeCommand("kontextmenu", "K_OTHER", "MA_HYPERGENERATOR_CM", 0, ""), 0);
    EXPECT_EQ(calls({"SendProxyCommand,UpdateArranger"}), Calls{"SendProxyCommand,UpdateArranger,0"});
  });
}

TEST_F(StepSynthScenesTest, MatrixEventsBecomeOneCallOnThePattern) {
  struct Case {
    int32_t x, y, status, mode;
    const char* hyper;  // "" none
    const char* bass;
  } cases[] = {
      {1, 1, 1, 0, "HyperKeyToggle,0,0,1", "BassKeyToggle,0,0,1"},
      {16, 25, 0, 0, "HyperKeyToggle,24,15,0", "BassKeyToggle,24,15,0"},
      {3, 2, 1 + 4, 1, "HyperKeyConnect,1,2,4", "BassKeyConnect,1,2,4"},
      {3, 2, 1, 1, "HyperKeyConnect,1,2,0", "BassKeyConnect,1,2,0"},
      {5, 7, 1 + 8, 2, "HyperKeyAccentToggle,6,4", "BassKeyAccentToggle,6,4"},
      {5, 7, 1 + 16, 4, "", "BassKeySlideUpToggle,6,4"},
      {5, 7, 1 + 32, 8, "", "BassKeySlideDownToggle,6,4"},
      {5, 7, 1, 3, "", ""},
  };
  const std::initializer_list<const char*> names = {
      "HyperKeyToggle", "HyperKeyConnect",     "HyperKeyAccentToggle", "BassKeyToggle",
      "BassKeyConnect", "BassKeyAccentToggle", "BassKeySlideUpToggle", "BassKeySlideDownToggle"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode));
    EXPECT_EQ(hyper->MatrixEvent("HG_MATRIX", index("HG_MATRIX"), c.x, c.y, c.status, c.mode), 0);
    EXPECT_EQ(calls(names), *c.hyper ? Calls{c.hyper} : Calls{});
    EXPECT_EQ(bass->MatrixEvent("BG_MATRIX", index("BG_MATRIX"), c.x, c.y, c.status, c.mode), 0);
    EXPECT_EQ(calls(names), *c.bass ? Calls{c.bass} : Calls{});
  }
}

TEST_F(StepSynthScenesTest, TheStartRestoresTheMetronomeAndTheSoundName) {
  struct Case {
    const char* storedMetro;
    const char* storedSound;
    const char* playbackCall;
    const char* hyperName;  // shown and kept for the scene's display
    const char* bassName;
  } cases[] = {
      {"", "", "SetPlaybackType,1", "acid 001", "bass 001"},
      {"active", "Deep line", "SetPlaybackType,3", "Deep line", "Deep line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedMetro);
    eachScene([&](const Scene& s, auto& g) {
      store.SetPersistantValue(2, s.isBass ? "bgMetro" : "hgMetro", c.storedMetro);
      store.SetPersistantValue(2, s.isBass ? "bgSamName" : "hgSamName", c.storedSound);
      g.SecondInit();
      EXPECT_EQ(calls({"SetPlaybackType"}), Calls{c.playbackCall}) << "as the button shows it";
      EXPECT_EQ(g.isClicky, std::string(c.storedMetro) == "active");
      const std::string name = s.isBass ? c.bassName : c.hyperName;
      EXPECT_EQ(skin.labels[index("MA_DISPLAY_NAME")].text, plat::text::toUpper(name));
      EXPECT_EQ(app.state.DisplayTexts[s.isBass ? 6 : 5].NameText, name);
    });
  }
}

TEST_F(StepSynthScenesTest, AContextMenuStopsWhatPlaysAndUnlocksTheSurface) {
  eachScene([&](const Scene& s, auto& g) {
    click(g, s.prefix + "PLAY", "active");
    arranger->isPlaying = true;
    skin.log.clear();
    calls({});
    g.OrganizeContextMenu("K_SOMETHING");
    EXPECT_FALSE(g.matrixPlay) << "the scene's STOP was pushed";
    EXPECT_EQ(generatorCalls(s.isBass), Calls{s.isBass ? "BassPlay,0" : "HyperPlay,0"});
    EXPECT_FALSE(message.isEditing) << "no save-name dialog";
    EXPECT_EQ(skin.calls("UB_"), (Calls{"UB_UnLockSurface", "UB_SetFocus"}));
    arranger->isPlaying = false;
  });
}

// Ctrl+S asks for the name to save the pattern under, no other key is taken;
// a dropped sound is taken and the main scene's "Sample" display names it, in
// any script, twice in a row.
TEST_F(StepSynthScenesTest, CtrlSSavesAndADroppedSoundIsPlayedAndNamed) {
  struct KeyCase {
    int16_t code, shift;
    bool down, taken;
  };
  const KeyCase keys[] = {{'S', 2, true, true}, {'S', 2, false, false}, {'S', 0, true, false}, {'A', 2, true, false}};
  const std::string names[] = {"Pad C Major", "Straße Ünd 東京の長い名前のサンプル"};
  eachScene([&](const Scene& s, auto& g) {
    for (const KeyCase& k : keys) {
      SCOPED_TRACE(std::string(1, char(k.code)) + " shift " + std::to_string(k.shift) + (k.down ? " down" : " up"));
      message.isEditing = false;
      EXPECT_EQ(g.TakeKey(k.code, k.shift, k.down), k.taken);
      EXPECT_EQ(message.isEditing, k.taken) << "the save-name dialog";
    }
    for (const std::string& name : names) {
      calls({});
      EXPECT_EQ(g.TakeSoundDrop({300, 200, name, 0, false}), DropAnswer::Taken);
      EXPECT_EQ(skin.labels[index("MA_DISPLAY_NAME")].text, plat::text::toUpper(name));
      EXPECT_EQ(app.state.DisplayTexts[s.isBass ? 6 : 5].NameText, name);
    }
  });
}

TEST_F(StepSynthScenesTest, TheExportWritesThePatternAndMakesItASample) {
  EXPECT_TRUE(plat::files::createFolder(std::string(kSynthProgram) + "..\\..\\RECSAV"));
  struct Case {
    const char* typed;
    const char* file;  // under C:\Quelbo\RECSAV; "" when nothing is exported
  } cases[] = {
      {"", "hyper_001.wav"},               // an emptied name keeps the proposal
      {"HYPER_002.WAV", "hyper_002.wav"},  // the proposal, as the dialog shows it
      {"my line", "my line.wav"},
      {"dir\\x", ""},            // a name with a backslash is asked for again
      {"lead.wav", "lead.wav"},  // no second extension
  };
  eachScene([&](const Scene& s, auto& g) {
    // Each scene saves into a folder of its own names: a name a file has
    // already asks first (the whole-program save doors' table tries that).
    for (const std::string& there : plat::files::list("C:\\Quelbo\\RECSAV\\*.*"))
      EXPECT_TRUE(plat::files::deleteFile("C:\\Quelbo\\RECSAV\\" + there));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      g.MatrixEvent(s.prefix + "MATRIX", 0, 1, 5, 1, 0);
      g.OrganizeContextMenu("K_SAVE");
      ASSERT_TRUE(message.isEditing) << "the save-name dialog";
      const int32_t before = pool.samples.catalogue.count();
      // OK, as the dialog tells it once closed.
      const Question asked = message.question();
      message.isEditing = false;
      asked.answer({1, s.isBass ? forBass(c.typed) : c.typed});
      if (*c.file == 0) {
        EXPECT_EQ(calls({s.isBass ? "BassExportClip" : "HyperExportClip"}), Calls{});
        EXPECT_TRUE(message.isEditing) << "asked again";
        continue;
      }
      const std::string file = "C:\\Quelbo\\RECSAV\\" + (s.isBass ? forBass(c.file) : std::string(c.file));
      EXPECT_EQ(calls({s.isBass ? "BassExportClip" : "HyperExportClip"}),
                Calls{(s.isBass ? "BassExportClip," : "HyperExportClip,") + file});
      EXPECT_TRUE(plat::files::fileExists(file)) << file;
      EXPECT_GT(pool.samples.catalogue.find(plat::files::fileName(file)), 0) << "a sample of the pool";
      EXPECT_LE(pool.samples.catalogue.count(), before + 1);
    }
  });
}

TEST_F(StepSynthScenesTest, AWaveThatWasNotWrittenIsNoSample) {
  // The pool's messages about files it refuses.
  kit::RecordingMessages messages;
  world.services().foundation.neighbours.setMessageDialog(&messages);
  EXPECT_TRUE(plat::files::createFolder(std::string(kSynthProgram) + "..\\..\\RECSAV"));
  eachScene([&](const Scene& s, auto& g) {
    const int32_t before = pool.samples.catalogue.count();
    // A full disk: the engine cannot write the wave.
    plat::files::setWriteBudget(0);
    g.OrganizeContextMenu("K_SAVE");
    g.DLT001_SampleName_Answer(1, "blocked");
    plat::files::setWriteBudget(-1);
    EXPECT_EQ(pool.samples.catalogue.count(), before);
    // The failed write is told, once; the pool was not handed a file that is not a wave.
    ASSERT_EQ(messages.shown.size(), 1u) << ::testing::PrintToString(messages.shown);
    EXPECT_NE(messages.shown[0].find("C:\\Quelbo\\RECSAV\\blocked.wav"), std::string::npos) << messages.shown[0];
    messages.shown.clear();

    // Nor while the engine is not there to write anything.
    world.services().proxy.audioPI = false;
    g.OrganizeContextMenu("K_SAVE");
    g.DLT001_SampleName_Answer(1, "");
    EXPECT_EQ(pool.samples.catalogue.count(), before);
    EXPECT_FALSE(plat::files::fileExists(g.proposedPath()));
    // A wave no engine wrote is told as not written, too.
    EXPECT_EQ(messages.shown.size(), 1u) << ::testing::PrintToString(messages.shown);
    messages.shown.clear();
    world.services().proxy.audioPI = true;
    (void)s;
  });
  world.services().foundation.neighbours.setMessageDialog(nullptr);
}

TEST_F(StepSynthScenesTest, TheSecondButtonExportsNothing) {
  eachScene([&](const Scene& s, auto& g) {
    g.OrganizeContextMenu("K_SAVE");
    g.DLT001_SampleName_Answer(2, "typed");
    EXPECT_EQ(calls({"HyperExportClip", "BassExportClip"}), Calls{});
    (void)s;
  });
}

}  // namespace
