// The wave-editor element (its host window, the sample it loads, the
// control's events as element commands, keys handed on) and the
// waveform-picture element (its drawing specials and the waveform drawn into
// its own picture).
#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/waveeditor/WaveEditor.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCWaveEditor2.h"
#include "skin/elements/MCWaveGraph.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

class WaveElements : public ::testing::Test, protected testsupport::ElementWorld<> {
 protected:
  WaveElements()
      : ElementWorld(
            {.scene = {0, 0, 600, 400}, .clockStart = 10000, .root = testsupport::HeadlessWorld::Root::Empty}) {}
  void SetUp() override {
    // Creates the folder behind C:\app\, so that the sample can be saved there below.
    root().write("c/app/keep", "");
    facade.appPath = "C:\\app\\";
    freshRecord("FX_WAVEEDITOR", plat::Rect::fromSize(20, 30, 300, 80));
    // Holds until a test calls freshRecord, which replaces the whole record.
    record.Buttonsubtyp = "WAVEEDITOR";
    plat::waveeditor::Frames f;
    // Two values per frame, the second the negative of the first. The ramp peaks at 99 * 300 =
    // 29700, within the 16-bit limit of 32767.
    for (int i = 0; i < 3000; ++i) f.insert(f.end(), {int16_t((i % 100) * 300), int16_t(-(i % 100) * 300)});
    plat::waveeditor::WaveData w;
    w.assign(f, 44100);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // sample.
    ASSERT_TRUE(w.save("C:\\app\\tone.wav"));
  }
  void freshRecord(const char* name, plat::Rect place) {
    record = testsupport::elementRecord({.name = name, .place = place});
  }
  MCWaveEditor2& buildEditor() {
    make(editor, record, 0);
    editor->LoadGraphics(nullptr);
    editor->Paint();
    return *editor;
  }
  // Valid only after buildEditor, because it goes through the editor and its host without a check.
  plat::waveeditor::WaveEditor& control() { return *editor->editor->editCtrl(); }

  MCTransferbutton record;
  std::unique_ptr<MCWaveEditor2> editor;
  std::unique_ptr<MCWaveGraph> graph;
};

// A stored path wins over the special: the last row loads tone.wav although the skin names
// nothing.wav. A name from the special is joined to the application folder with one more
// backslash, and the resulting double one still opens the file.
TEST_F(WaveElements, TheHostCoversTheRectangleAndTheSamplePathComesFromTheSettingsOrTheSkin) {
  struct Case {
    const char* stored;
    const char* special;
    const char* path;
    int64_t frames;
  } cases[] = {
      {"", "", "C:\\app\\\\", 0},
      {"", "tone.wav", "C:\\app\\\\tone.wav", 3000},
      {"C:\\app\\tone.wav", "nothing.wav", "C:\\app\\tone.wav", 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    freshRecord("FX_WAVEEDITOR", plat::Rect::fromSize(20, 30, 300, 80));
    record.Persistent = "Gruppe1";
    // Slot 5 holds the sample path. The store lives through all rows, so every row has to write
    // its own value, even an empty one.
    store.SetPersistantValue(5, "FX_WAVEEDITOR", c.stored);
    if (*c.special) record.AddSpecial("SAMPLEPATH", c.special);
    buildEditor();
    EXPECT_EQ(editor->Samplepath(), c.path);
    // The length counts frames: 3000, although the file holds 6000 single values.
    EXPECT_EQ(control().UserFunction("GetLengthSamples"), c.frames);
    EXPECT_EQ(ws->parent(editor->editor->hwnd()), scene);
    EXPECT_EQ(ws->placement(editor->editor->hwnd()), plat::Rect::fromSize(20, 30, 300, 80));
    EXPECT_TRUE(ws->isShown(control().hwnd()));
  }
  // The last row left 3000 frames loaded, so a length of 0 shows that a failed load drops the old
  // sample.
  editor->LoadSample("C:\\app\\missing.wav");
  EXPECT_EQ(control().UserFunction("GetLengthSamples"), 0);
}

TEST_F(WaveElements, ControlEventsBecomeCommandsByTheHostKind) {
  master.elementIndexes["FX_WAVEEDITOR"] = 12;
  for (const char* kind : {"true", "TRUE", "no"}) {
    SCOPED_TRACE(kind);
    record.AddSpecial("NEWEditor", kind);
    record.AddSpecial("SAMPLEPATH", "tone.wav");
    buildEditor();
    // Drops whatever building and loading sent, leaving just the commands of the actions below.
    master.commands.clear();
    control().UserFunctionLL("SetSelection", 10, 100);
    control().FadeIn(0);
    // The point is inside the control, 20 to 320 by 30 to 110, so the wheel turn that follows
    // finds it under the pointer.
    ws->injectMouseMove(plat::Point{100, 60});
    ws->injectWheel(plat::gui::WheelDelta);
    ws->processPendingMessagesOnce();
    // The scroll and zoom events name no index: the interface looks it up by name.
    const bool newer = std::string(kind) != "no";
    std::vector<RecordedCommand> expected;
    // The newer kind reports the fade as changed data and the wheel as scrolling. The older one
    // reports a zoom of 0.5 with the scroll position and says nothing about the data.
    if (newer) {
      expected = {{"FX_WAVEEDITOR", "WE_DataChanged", "FX_WAVEEDITOR", 12, ""},
                  {"FX_WAVEEDITOR", "WE_ScrollPosCHANGED", "FX_WAVEEDITOR", 12, "0"},
                  {"FX_WAVEEDITOR", "WE_Scrolled", "FX_WAVEEDITOR", 12, ""}};
    } else {
      expected = {{"FX_WAVEEDITOR", "WE_ZoomCHANGED", "FX_WAVEEDITOR", 12, "0.5"},
                  {"FX_WAVEEDITOR", "WE_ScrollPosCHANGED", "FX_WAVEEDITOR", 12, "0"}};
    }
    EXPECT_EQ(master.commands, expected);
    // Gives the next round a record without this round's specials.
    freshRecord("FX_WAVEEDITOR", plat::Rect::fromSize(20, 30, 300, 80));
  }
}

TEST_F(WaveElements, KeysInTheControlReachTheInterfaceToo) {
  buildEditor();
  tapKey(plat::gui::vk::Delete, control().hwnd());
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(master.keysDown.empty());
  EXPECT_EQ(master.keysDown.front(), (std::vector<int32_t>{plat::gui::vk::Delete, 0}));
}

// "TRUE" in either case turns the colours on, also when the back colour is left out, while "yes"
// doesn't. The contrast special counts in thousandths, so 1500 becomes 1.5.
TEST_F(WaveElements, TheWaveformPictureDrawsByItsSpecials) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> specials;
    bool coloured;
    double contrast;
  } cases[] = {
      {{{"COLORSET", "TRUE"}, {"FORECOLOR", "&H00FF00"}, {"ZEROCOLOR", "&H808080"}, {"BACKCOLOR", "&H000000"}},
       true,
       0.0},
      {{{"COLORSET", "true"}, {"FORECOLOR", "&H00FF00"}, {"ZEROCOLOR", "&H808080"}}, true, 0.0},
      {{{"COLORSET", "yes"}, {"contrast", "1500"}}, false, 1.5},
      {{}, false, 0.0},
  };
  for (const Case& c : cases) {
    freshRecord("FX_WAVEGRAPH", plat::Rect::fromSize(10, 10, 100, 40));
    record.Passive = "PIC";
    record.AddSpecial("SAMPLEPATH", "tone.wav");
    for (const auto& [k, v] : c.specials) record.AddSpecial(k, v);
    create(graph, record, 0);
    EXPECT_EQ(graph->coloured(), c.coloured);
    EXPECT_DOUBLE_EQ(graph->contrast(), c.contrast);
    // Here the folder and the name are joined with a single backslash, unlike the path of the wave
    // editor.
    EXPECT_EQ(graph->Samplepath(), "C:\\app\\tone.wav");
  }
}

}  // namespace
