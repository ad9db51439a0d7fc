// The wave-editor element (its host window, the sample it loads, the
// control's events as element commands, keys handed on) and the
// waveform-picture element (its drawing specials and the waveform drawn into
// its own picture).
#include <gtest/gtest.h>

#include "FakeAppMaster.h"
#include "FakeCanvas.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/gui/HeadlessBackend.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/waveeditor/WaveEditor.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/MCWaveEditor2.h"
#include "skin/elements/MCWaveGraph.h"
#include "skin/elements/WindowCanvas.h"
#include "support/TempDir.h"

namespace {

class WaveElements : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::clock::useFakeClock(10000);
    oldRoot = plat::files::root();
    plat::files::setRoot(dir.path());
    dir.write("c/app/keep", "");
    ws = &plat::gui::initWith(std::make_unique<plat::gui::HeadlessBackend>(plat::Size{640, 480}));
    scene = ws->createWindow(0, {0, 0, 600, 400}, plat::gui::style::Visible);
    canvas = WindowCanvas(scene);
    facade.SetAppMaster(&master);
    facade.appPath = "C:\\app\\";
    record.buttonname = "FX_WAVEEDITOR";
    record.Buttonsubtyp = "WAVEEDITOR";
    record.left = 20;
    record.top = 30;
    record.width = 300;
    record.height = 80;
    plat::waveeditor::Frames f;
    for (int i = 0; i < 3000; ++i) f.insert(f.end(), {int16_t((i % 100) * 300), int16_t(-(i % 100) * 300)});
    plat::waveeditor::WaveData w;
    w.assign(f, 44100);
    ASSERT_TRUE(w.save("C:\\app\\tone.wav"));
  }
  void TearDown() override {
    editor.reset();
    graph.reset();
    plat::gui::shutdown();
    plat::clock::useRealClock();
    plat::files::setRoot(oldRoot);
  }
  MCWaveEditor2& buildEditor() {
    editor = std::make_unique<MCWaveEditor2>();
    ElementCreateArgs args;
    args.TB = &record;
    args.interfaceobject = &facade;
    args.PersistanceMaster = &store;
    editor->CreateElement(args);
    editor->SetLeinwand(&canvas);
    editor->LoadGraphics(nullptr);
    editor->Paint();
    return *editor;
  }
  plat::waveeditor::WaveEditor& control() { return *editor->editor->editCtrl(); }

  testsupport::TempDir dir;
  std::filesystem::path oldRoot;
  plat::gui::WindowSystem* ws = nullptr;
  plat::gui::Hwnd scene = 0;
  WindowCanvas canvas;
  FakeAppMaster master;
  MCInterface facade;
  MCPersistanceMaster2 store;
  MCTransferbutton record;
  std::unique_ptr<MCWaveEditor2> editor;
  std::unique_ptr<MCWaveGraph> graph;
};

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
    record = MCTransferbutton();
    record.buttonname = "FX_WAVEEDITOR";
    record.left = 20, record.top = 30, record.width = 300, record.height = 80;
    record.Persistent = "Gruppe1";
    store.SetPersistantValue(5, "FX_WAVEEDITOR", c.stored);
    if (*c.special) record.AddSpecial("SAMPLEPATH", c.special);
    buildEditor();
    EXPECT_EQ(editor->Samplepath(), c.path);
    EXPECT_EQ(control().UserFunction("GetLengthSamples"), c.frames);
    EXPECT_EQ(ws->parent(editor->editor->hwnd()), scene);
    EXPECT_EQ(ws->placement(editor->editor->hwnd()), plat::Rect::fromSize(20, 30, 300, 80));
    EXPECT_TRUE(ws->isShown(control().hwnd()));
  }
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
    master.commands.clear();
    control().UserFunctionLL("SetSelection", 10, 100);
    control().FadeIn(0);
    ws->injectMouseMove(plat::Point{100, 60});
    ws->injectWheel(plat::gui::WheelDelta);
    ws->processPendingMessagesOnce();
    // The scroll and zoom events name no index: the interface looks it up by name.
    const bool newer = std::string(kind) != "no";
    std::vector<RecordedCommand> expected;
    if (newer) {
      expected = {{"FX_WAVEEDITOR", "WE_DataChanged", "FX_WAVEEDITOR", 12, ""},
                  {"FX_WAVEEDITOR", "WE_ScrollPosCHANGED", "FX_WAVEEDITOR", 12, "0"},
                  {"FX_WAVEEDITOR", "WE_Scrolled", "FX_WAVEEDITOR", 12, ""}};
    } else {
      expected = {{"FX_WAVEEDITOR", "WE_ZoomCHANGED", "FX_WAVEEDITOR", 12, "0.5"},
                  {"FX_WAVEEDITOR", "WE_ScrollPosCHANGED", "FX_WAVEEDITOR", 12, "0"}};
    }
    EXPECT_EQ(master.commands, expected);
    record = MCTransferbutton();
    record.buttonname = "FX_WAVEEDITOR";
    record.left = 20, record.top = 30, record.width = 300, record.height = 80;
  }
}

TEST_F(WaveElements, KeysInTheControlReachTheInterfaceToo) {
  buildEditor();
  ws->setFocus(control().hwnd());
  ws->injectKey(plat::gui::vk::Delete, true);
  ws->injectKey(plat::gui::vk::Delete, false);
  ws->processPendingMessagesOnce();
  ASSERT_FALSE(master.keysDown.empty());
  EXPECT_EQ(master.keysDown.front(), (std::vector<int32_t>{plat::gui::vk::Delete, 0}));
}

TEST_F(WaveElements, TheWaveformPictureDrawsByItsSpecials) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> specials;
    bool coloured;
    double contrast;
  } cases[] = {
      {{{"COLORSET", "TRUE"}, {"FORECOLOR", "&H00FF00"}, {"ZEROCOLOR", "&H808080"}, {"BACKCOLOR", "&H000000"}},
       true, 0.0},
      {{{"COLORSET", "true"}, {"FORECOLOR", "&H00FF00"}, {"ZEROCOLOR", "&H808080"}}, true, 0.0},
      {{{"COLORSET", "yes"}, {"contrast", "1500"}}, false, 1.5},
      {{}, false, 0.0},
  };
  for (const Case& c : cases) {
    record = MCTransferbutton();
    record.buttonname = "FX_WAVEGRAPH";
    record.Passive = "PIC";
    record.left = 10, record.top = 10, record.width = 100, record.height = 40;
    record.AddSpecial("SAMPLEPATH", "tone.wav");
    for (const auto& [k, v] : c.specials) record.AddSpecial(k, v);
    graph = std::make_unique<MCWaveGraph>();
    ElementCreateArgs args;
    args.TB = &record;
    args.interfaceobject = &facade;
    graph->CreateElement(args);
    EXPECT_EQ(graph->coloured(), c.coloured);
    EXPECT_DOUBLE_EQ(graph->contrast(), c.contrast);
    EXPECT_EQ(graph->Samplepath(), "C:\\app\\tone.wav");
  }
}

}  // namespace
