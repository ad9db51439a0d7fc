// The effects studio's controller against the test kit's recording skin and a real
// wave-editor element: the rules every command goes through, the edit,
// transport and page commands, where a drop loads, the hand-over to the
// engine and saving a new sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/samplepool/qb_SamplePool.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"
#include "platform/waveeditor/WaveEditor.h"
#include "skin/elements/MCWaveEditor2.h"
#include "support/kit/EngineCalls.h"
#include "platform/gui/VirtualKeys.h"
#include "support/kit/FeatureWorld.h"
#include "support/program/ProgramWorld.h"
#include "features/message/qb_Message.h"

namespace {

using Calls = std::vector<std::string>;
constexpr const char* kProgram = "C:\\Quelbo\\Morvel4\\Program\\";

std::vector<std::string> studioNames() {
  std::vector<std::string> names = {"FX_FXEQ",      "FX_FXPOWERSWEEP", "FX_FXVOCODER", "FX_FXTIME", "FX_CUT",
                                    "FX_COPY",      "FX_PASTE",        "FX_TRIM",      "FX_CREATE", "FX_INSERT",
                                    "FX_NORMALIZE", "FX_FADEIN",       "FX_FADEOUT",   "FX_UNDO",   "FX_REDO",
                                    "FX_PLAY",      "FX_STOP",         "FX_LOOP"};
  for (const char* kind : {"FX_ECHO_", "FX_REVERB_"})
    for (const char* word : {"EINS", "ZWEI", "DREI", "VIER", "FUENF"}) names.push_back(std::string(kind) + word);
  for (const char* n : {"FX_ECHO_ON", "FX_EQ_ON", "FX_VOCODER_ON", "FX_SAMPLE_VOLUME", "FX_LEVEL", "FX_WAVE_SCROLL",
                        "FX_ZOOM_SCROLL", "FX_ECHO_TIME", "FX_EQ_07", "FX_BACKGROUND", "FX_NAME_TEXT", "FX_WAVEEDITOR",
                        "FX_VOCODERWAVE", "FX_EQ_COMBOBOX", "FX_TIMEANDTUNE", "FX_OTHER", "FX_METRO", "FX_A"})
    names.emplace_back(n);
  return names;
}

// A wave-editor element with its newer host, as the skin would make it.
std::unique_ptr<MCWaveEditor2> editorElement(const char* name) {
  auto e = std::make_unique<MCWaveEditor2>();
  e->BName = name;
  e->BWidth = 400;
  e->BHeight = 100;
  e->editor = std::make_unique<qBEditorNew>();
  e->editor->CreateElement(e.get(), nullptr, nullptr);
  return e;
}

class SampleEditorTest : public ::testing::Test, public kit::FeatureWorld {
 protected:
  void SetUp() override {
    world.services().foundation.values.ProgramFolder = kProgram;
    app.state.ProgramFolder = kProgram;
    skin.names = studioNames();
    skin.promille = 1 / 1000.0;
    organizer.sceneIndexes = {{"FXBOX", 7}, {"VOCODER", 7}};
    main = editorElement("FX_WAVEEDITOR");
    vocoder = editorElement("FX_VOCODERWAVE");
    skin.waveEditors = {{"FX_WAVEEDITOR", main.get()}, {"FX_VOCODERWAVE", vocoder.get()}};
    app.features.add("qb_SamplePool", pool);
    app.features.add("qb_Message", message);
    studio = std::make_unique<qb_SampleEditor>(app);
    skin.sendTo(studio.get());
    studio->FirstInit();
    // The Volume where the skin has it start: the sample as it came.
    skin.scrollers[index("FX_SAMPLE_VOLUME")] = 500;
    studio->SecondInit();
    studio->actualSubScene = "EQ";
    // A sample of 4000 frames: left 0..3999, right the negation.
    plat::waveeditor::Frames f;
    for (int i = 0; i < 4000; ++i) f.insert(f.end(), {int16_t(i), int16_t(-i)});
    plat::waveeditor::WaveData w;
    w.assign(f, 44100);
    EXPECT_TRUE(plat::files::createFolder("C:\\Quelbo\\QSB"));
    ASSERT_TRUE(w.save("C:\\Quelbo\\QSB\\tone.wav"));
    SampleRecord r;
    r.name = "tone";
    r.file = "C:\\Quelbo\\QSB\\tone.wav";
    toneItem = pool.samples.catalogue.append(r);
    testsupport::ProgramWorld::forgetEngineCalls();
  }
  void TearDown() override { studio.reset(); }

  int32_t command(const std::string& name, const std::string& value = "", const std::string& scroll = "",
                  const std::string& befehl = "CMD") {
    return studio->TakeCommand(befehl, value, name, index(name), scroll);
  }
  plat::waveeditor::WaveEditor& control() { return *main->editor->editCtrl(); }
  void load() { studio->LoadSample(0, "tone", toneItem); }
  void play() {
    skin.states[index("FX_PLAY")] = "active";
    command("FX_PLAY");
  }
  static Calls engineCalls(std::initializer_list<const char*> names) { return kit::takeEngineCalls(names); }
  bool sampleEditWritten() { return plat::files::fileExists(std::string(kProgram) + "SampleEdit.wav"); }

  qb_SamplePool pool{app};
  qb_Message message{app};
  std::unique_ptr<MCWaveEditor2> main, vocoder;
  std::unique_ptr<qb_SampleEditor> studio;
  int32_t toneItem = 0;
};

TEST_F(SampleEditorTest, EveryCommandGoesThroughTheSameRules) {
  struct Case {
    const char* element;
    const char* befehl;
    int32_t result;
  } cases[] = {
      {"FX_FXEQ", "CMD", 1},
      {"FX_COPY", "CMD", 1},
      {"FX_STOP", "CMD", 1},
      {"FX_ECHO_DREI", "CMD", 1},
      {"FX_REVERB_FUENF", "CMD", 1},
      {"FX_EQ_ON", "CMD", 1},
      {"FX_LEVEL", "CMD", 1},
      {"FX_ECHO_TIME", "CMD", 1},
      {"FX_EQ_07", "CMD", 1},
      {"FX_BACKGROUND", "CMD", 1},
      {"FX_WAVEEDITOR", "CMD", 1},
      {"FX_VOCODERWAVE", "CMD", 1},
      {"FX_EQ_COMBOBOX", "CMD", 1},
      {"FX_TIMEANDTUNE", "CMD", 0},
      {"FX_OTHER", "CMD", 0},
      // The context menu's path answers 0, whatever the element.
      {"FX_COPY", "kontextmenu", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(command(c.element, "", "", c.befehl), c.result) << c.element << " " << c.befehl;
}

TEST_F(SampleEditorTest, ScrollEventsBringBothScrollersInLineWithTheEditor) {
  load();
  control().SetScrollPosX(800, 2800);  // half shown, 800 of 2000 frames of room in
  skin.sent.clear();
  EXPECT_EQ(command("FX_WAVEEDITOR", "WE_Scrolled"), 1);
  EXPECT_DOUBLE_EQ(studio->editorScroll, 0.4);
  EXPECT_DOUBLE_EQ(studio->editorZoom, 0.5);
  EXPECT_DOUBLE_EQ(skin.scrollers[index("FX_WAVE_SCROLL")], 0.4);
  EXPECT_DOUBLE_EQ(skin.scrollers[index("FX_ZOOM_SCROLL")], 0.5);
  EXPECT_EQ(studio->sliderFraction, 0.0);
  EXPECT_EQ(skin.sent, Calls{"UB_SetFocus"});
  // The scrollers drive the editor: zoom runs the other way.
  EXPECT_EQ(command("FX_ZOOM_SCROLL", "", "0.25"), 1);
  EXPECT_EQ(control().UserFunction("GetZoom1000"), 750);
  EXPECT_EQ(command("FX_WAVE_SCROLL", "", "1"), 1);
  int32_t s = 0, e = 0, n = 0;
  control().GetScrollPosX(s, e, n);
  EXPECT_EQ(e, 4000);
  // SetScroll keeps the visible width.
  control().SetScrollPosX(400, 2000);
  studio->SetScroll(500);
  control().GetScrollPosX(s, e, n);
  EXPECT_EQ(s, 1200);
  EXPECT_EQ(e, 2800);
}

TEST_F(SampleEditorTest, PageButtonsShowTheirPage) {
  EXPECT_EQ(command("FX_FXVOCODER"), 1);
  EXPECT_EQ(studio->actualSubScene, "VOCODER");
  EXPECT_EQ(command("FX_FXTIME"), 1);
  EXPECT_EQ(studio->actualSubScene, "TIME");
  EXPECT_EQ(organizer.switches, (Calls{"FXBOX", "FXBOX"}));
}

TEST_F(SampleEditorTest, ChangingEditsStopPlaybackFirstAndCopyDoesNot) {
  load();
  control().UserFunctionLL("SetSelection", 100, 200);
  play();
  ASSERT_TRUE(studio->playEditor);
  ASSERT_TRUE(studio->editSaved);
  skin.sent.clear();
  EXPECT_EQ(command("FX_COPY"), 1);
  EXPECT_TRUE(studio->playEditor);
  EXPECT_TRUE(studio->editSaved);
  skin.sent.clear();
  EXPECT_EQ(command("FX_TRIM"), 1);
  EXPECT_FALSE(studio->playEditor);
  EXPECT_FALSE(studio->editSaved);
  EXPECT_EQ(skin.calls("ShowButtonPushed "), kit::Log{"ShowButtonPushed FX_STOP"});
  EXPECT_EQ(std::count(skin.sent.begin(), skin.sent.end(), "FX_STOP"), 0) << "the studio stops itself";
  EXPECT_EQ(skin.states[index("FX_PLAY")], "passive");
  EXPECT_EQ(control().UserFunction("GetLengthSamples"), 200);
  EXPECT_EQ(engineCalls({"EditPlay"}), (Calls{"EditPlay,1", "EditPlay,0"}));
  // Stop while nothing plays: no engine call.
  EXPECT_EQ(command("FX_STOP"), 1);
  EXPECT_TRUE(engineCalls({"EditPlay"}).empty());
}

TEST_F(SampleEditorTest, PlaySavesTheWorkingCopyOnlyAfterAnEditAndOnce) {
  load();
  play();
  EXPECT_FALSE(sampleEditWritten());
  command("FX_STOP");
  command("FX_NORMALIZE");
  play();
  EXPECT_TRUE(sampleEditWritten());
  EXPECT_TRUE(studio->editSaved);
  EXPECT_TRUE(plat::files::deleteFile(std::string(kProgram) + "SampleEdit.wav"));
  command("FX_STOP");
  play();
  EXPECT_FALSE(sampleEditWritten());
}

TEST_F(SampleEditorTest, AFailedSaveLeavesTheWorkingCopyUnsaved) {
  load();
  command("FX_FADEIN");
  // The program folder cannot take the file: a folder stands where it would go.
  EXPECT_TRUE(plat::files::createFolder(std::string(kProgram) + "SampleEdit.wav"));
  play();
  EXPECT_TRUE(studio->playEditor);
  EXPECT_FALSE(studio->editSaved);
}

TEST_F(SampleEditorTest, HandOverTellsTheEngineOfAChangeOnlyWhenThereIsOne) {
  // The load lets the engine's copy of the sample before go, then hands the
  // whole sample over.
  load();
  EXPECT_EQ(engineCalls({"EditorDataChanged", "AlocateEditSample", "EditSamplePosIs"}),
            (Calls{"AlocateEditSample,1,out", "EditorDataChanged", "AlocateEditSample,4000,out", "EditSamplePosIs,0"}));
  studio->StreamEditSample();
  EXPECT_EQ(engineCalls({"EditorDataChanged"}), Calls{});
  control().UserFunctionLL("SetSelection", 600, 100);
  studio->StreamEditSample();
  EXPECT_EQ(engineCalls({"EditorDataChanged", "AlocateEditSample", "EditSamplePosIs"}),
            (Calls{"EditorDataChanged", "AlocateEditSample,100,out", "EditSamplePosIs,600"}));
  // What the engine holds is the selection.
  int32_t frames = 0;
  const int16_t* buffer = plat::audioengine::editBuffer(world.services().proxy.editorSampleAddress, &frames);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer[0], 600);
  EXPECT_EQ(buffer[2 * 99], 699);
  // A cursor near the end hands over the whole length from there: only what is left is copied.
  control().UserFunctionLL("SetSelection", 3990, 0);
  studio->StreamEditSample();
  buffer = plat::audioengine::editBuffer(world.services().proxy.editorSampleAddress, &frames);
  ASSERT_EQ(frames, 4000);
  EXPECT_EQ(buffer[2 * 9], 3999);
  EXPECT_EQ(buffer[2 * 10], 0);
}

// An edit leaves the engine no share of the sample as it was (an hour of it
// would stay in memory beside the edit's frames and its undo): the undo alone
// holds it, and a play hands the engine the sample as edited.
TEST_F(SampleEditorTest, AnEditLeavesTheEngineNoShareOfTheSampleBefore) {
  for (const char* edit : {"FX_NORMALIZE", "FX_FADEOUT", "FX_FADEIN"}) {
    SCOPED_TRACE(edit);
    // The edit before was let go, as the person's Yes to the question lets it go.
    studio->personsEdit = false;
    load();
    const std::weak_ptr<const plat::files::Frames16> before = control().data().sharedFrames();
    // A thread that took a share while the sample came in lets go of it on
    // its own time, a moment later on a busy machine.
    for (int ms = 0; ms < 2000 && before.use_count() > 2; ++ms)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(before.use_count(), 2) << "the studio's and the engine's";
    command(edit);
    // The undo may hold it, or the edit changed it where it lies: the engine holds none.
    EXPECT_LE(before.use_count(), 1) << "the undo's alone";
    play();
    command("FX_STOP");
    int32_t frames = 0;
    const int16_t* buffer = plat::audioengine::editBuffer(world.services().proxy.editorSampleAddress, &frames);
    ASSERT_EQ(frames, 4000);
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(std::equal(buffer, buffer + 8000, control().data().frames().begin()));
  }
}

TEST_F(SampleEditorTest, HandOverWithTheEngineStoppedWritesNowhere) {
  load();
  const int32_t address = world.services().proxy.editorSampleAddress;
  world.services().proxy.audioPI = false;
  control().Reverse();
  studio->StreamEditSample();
  int32_t frames = 0;
  const int16_t* buffer = plat::audioengine::editBuffer(address, &frames);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer[2 * 1], 1);  // still the sample as handed over before
}

TEST_F(SampleEditorTest, ADropLoadsTheVocoderOnlyBelowItsPageTop) {
  skin.sceneTops[7] = 300 * 15;
  app.state.CenterOffsetY = 40;
  struct Case {
    const char* page;
    int32_t y;
    bool vocoder;
  } cases[] = {
      {"EQ", -1, true},       {"VOCODER", 0, false}, {"VOCODER", 340, false},
      {"VOCODER", 341, true}, {"EQ", 341, false},    {"VOCODER", 320, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.y));
    studio->actualSubScene = c.page;
    studio->vocoderSampleName.clear();
    control().UserFunction("CloseAndEmptyButHoldGrafix");
    studio->LoadSample(c.y, "tone", toneItem);
    EXPECT_EQ(studio->vocoderSampleName == "tone", c.vocoder);
    EXPECT_EQ(control().UserFunction("GetLengthSamples") == 4000, !c.vocoder);
  }
  EXPECT_EQ(skin.labels[index("FX_NAME_TEXT")].text, "tone");
  EXPECT_EQ(skin.states[index("FX_VOCODER_ON")], "active");
}

TEST_F(SampleEditorTest, ADropOfASampleNotInTheCatalogueLoadsNothing) {
  load();
  studio->LoadSample(0, "gone", 57);
  studio->LoadSample(0, "gone", -1);
  EXPECT_EQ(control().UserFunction("GetLengthSamples"), 4000);
  EXPECT_EQ(store.GetPersistantValue("fxSamName", 2), "tone");
}

// Its keys: Space plays or stops, Ctrl+C, V, X, Y and Z do the edit
// buttons' work, each button shown pushed; a release, another modifier or
// another letter is not its own.
TEST_F(SampleEditorTest, ItsKeysDoItsButtonsWork) {
  namespace vk = plat::gui::vk;
  std::vector<std::string> pushed;
  skin.onNote = [&](const std::string& line) {
    if (line.rfind("PushButton ", 0) == 0 || line.rfind("ShowButtonPushed ", 0) == 0 ||
        line.rfind("SetButtonState", 0) == 0)
      pushed.push_back(line);
  };
  load();
  struct Case {
    int16_t code, shift;
    bool down, playing;
    const char* does;  // the first button it moves; nullptr: not taken
  } cases[] = {
      {vk::Space, 0, true, false, "SetButtonStateSilent FX_PLAY active force"},
      {vk::Space, 0, true, true, "ShowButtonPushed FX_STOP"},
      {'C', 2, true, false, "ShowButtonPushed FX_COPY"},
      {'V', 2, true, false, "ShowButtonPushed FX_PASTE"},
      {'X', 2, true, false, "ShowButtonPushed FX_CUT"},
      {'Y', 2, true, false, "ShowButtonPushed FX_REDO"},
      {'Z', 2, true, false, "ShowButtonPushed FX_UNDO"},
      {'C', 2, false, false, nullptr},
      {'C', 1, true, false, nullptr},
      {'Q', 2, true, false, nullptr},
      {vk::Space, 1, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " shift " + std::to_string(c.shift) + (c.down ? " down" : " up"));
    studio->playEditor = c.playing;
    pushed.clear();
    EXPECT_EQ(studio->TakeKey(c.code, c.shift, c.down), c.does != nullptr);
    if (c.does) {
      ASSERT_FALSE(pushed.empty());
      EXPECT_EQ(pushed.front(), c.does);
      if (c.code == vk::Space) {
        EXPECT_EQ(studio->playEditor, !c.playing) << "Space plays or stops";
      }
    } else {
      EXPECT_TRUE(pushed.empty());
    }
  }
}

// Leaving the studio stops its playing and puts Metro and A out by its own
// members, nothing pressed or set loudly through the skin; another page of it
// stops no playing, and the time page keeps Metro and A.
TEST_F(SampleEditorTest, LeavingTheStudioStopsWhatItPlaysItself) {
  std::vector<std::string> loud;
  skin.onNote = [&](const std::string& line) {
    if (line.rfind("PushButton ", 0) == 0 || line.rfind("SetButtonStateAndSend ", 0) == 0) loud.push_back(line);
  };
  load();
  struct Case {
    bool samePlace;
    const char* page;  // the page shown as the scene is left (the new one for the same place)
    bool stillPlays, stillOn;
  } cases[] = {
      {false, "EQ", false, false},
      {true, "EQ", true, false},
      {true, "TIME", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.samePlace ? "to the page " : "away from the page ") + c.page);
    play();
    for (const char* toggle : {"FX_METRO", "FX_A"}) {
      skin.states[index(toggle)] = "active";
      command(toggle);
    }
    ASSERT_TRUE(studio->playEditor && studio->isClicky && studio->isA);
    studio->actualSubScene = c.page;
    studio->LeaveScene(c.samePlace);
    EXPECT_EQ(studio->playEditor, c.stillPlays);
    EXPECT_EQ(studio->isClicky, c.stillOn);
    EXPECT_EQ(studio->isA, c.stillOn);
    for (const char* toggle : {"FX_METRO", "FX_A"})
      EXPECT_EQ(skin.states[index(toggle)], c.stillOn ? "active" : "passive") << toggle;
    EXPECT_EQ(loud, std::vector<std::string>{});
    studio->LeaveScene(false);
  }
}

// A dropped sound opens in the editor; a drop that names no item is found in
// the catalogue by its name, a long one in any script too.
TEST_F(SampleEditorTest, ADroppedSoundOpensFoundByItsItemOrName) {
  const std::string longName = "Ночная запись の長いサンプル名 with a name that runs on past the field";
  SampleRecord r;
  r.name = longName;
  r.file = "C:\\Quelbo\\QSB\\tone.wav";
  const int32_t longItem = pool.samples.catalogue.append(r);
  const std::pair<std::string, int32_t> drops[] = {
      {"tone", toneItem}, {"tone", 0}, {longName, 0}, {longName, longItem}};
  for (int round = 0; round < 2; ++round)
    for (const auto& [name, item] : drops) {
      SCOPED_TRACE(name + " " + std::to_string(item));
      control().UserFunction("CloseAndEmptyButHoldGrafix");
      EXPECT_EQ(studio->TakeSoundDrop({10, 0, name, item, false}), DropAnswer::Taken);
      EXPECT_EQ(control().UserFunction("GetLengthSamples"), 4000);
      EXPECT_EQ(store.GetPersistantValue("fxSamName", 2), name);
    }
}

TEST_F(SampleEditorTest, SavingMakesANewSampleOfTheSelectionOrTheWhole) {
  load();
  struct Case {
    const char* typed;
    int64_t selStart, selLength;
    const char* file;
    int64_t frames;
  } cases[] = {
      {"EFFECT_001.WAV", 0, 0, "C:\\Quelbo\\EFFECSAV\\effect_001.wav", 4000},  // proposed name, whole sample
      {"my:take?", 10, 900, "C:\\Quelbo\\EFFECSAV\\my:take?.wav", 900},        // Linux takes both in a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    control().UserFunctionLL("SetSelection", int32_t(c.selStart), int32_t(c.selLength));
    studio->OrganizeContextMenu("K_SAVE_SAMPLE");
    ASSERT_TRUE(message.isEditing) << "the name is asked";
    const Question asked = message.question();  // the answer may ask the next question
    asked.answer({1, c.typed});
    EXPECT_TRUE(plat::text::equalsNoCase(studio->savePath, c.file)) << studio->savePath;
    plat::waveeditor::WaveData saved;
    ASSERT_TRUE(saved.load(c.file));
    EXPECT_EQ(saved.length(), c.frames);
    EXPECT_EQ(saved.frames()[0], int16_t(c.selStart));
    // The selection is as it was, also an empty one.
    EXPECT_EQ(control().UserFunction("GetSelectionStart"), c.selStart);
    EXPECT_EQ(control().UserFunction("GetSelectionEnd"), c.selStart + c.selLength);
    EXPECT_GT(pool.samples.catalogue.find(plat::files::fileName(c.file)), 0);
  }
  const int32_t count = pool.samples.catalogue.count();
  studio->OrganizeContextMenu("K_SAVE_SAMPLE");
  message.question().answer({2, "ignored"});
  EXPECT_EQ(pool.samples.catalogue.count(), count);
  // A name no file can have saves nothing: the name is asked for again.
  studio->OrganizeContextMenu("K_SAVE_SAMPLE");
  const Question asked = message.question();
  message.isEditing = false;
  asked.answer({1, "sub\\x"});
  EXPECT_EQ(pool.samples.catalogue.count(), count);
  EXPECT_TRUE(message.isEditing) << "asked again";
}

}  // namespace
