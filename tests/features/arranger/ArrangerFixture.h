#pragma once
// The arranger controller on the demo installation's main scene: a real skin
// engine (headless, fake clock) whose elements the controller drives through
// the facade, the simulated audio engine recording its calls, and a main
// module, a scene organizer and other controllers that note what they are
// asked.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "features/arranger/qb_Arranger.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/toollib/ToolLib.h"
#include "skin/engine/CommunicationObject.h"
#include "skin/engine/MCAppMaster2.h"
#include "support/kit/RecordingMain.h"
#include "support/kit/elements/RecordingMenu.h"
#include "support/program/ProgramWorld.h"

namespace arrangertest {

// A controller that notes the commands it is handed.
class RecordingController : public FeatureController {
 public:
  std::vector<std::string> commands;  // element name and value
  int32_t TakeCommand(const std::string&, const std::string& value, const std::string& name, int32_t,
                      const std::string&) override {
    commands.push_back(name + " " + value);
    return 1;
  }
};

// The skin engine's words the foundation sends (the cursor among them).
class SkinWords : public SkinEngineCalls {
 public:
  std::vector<std::string> words;
  int32_t UniversalBefehl(std::string_view word) override {
    words.emplace_back(word);
    return 1;
  }
};

// Element commands of the main scene go to the arranger, as the router sends them.
class ToArranger : public CommunicationObject {
 public:
  qb_Arranger* arranger = nullptr;
  std::vector<std::string> names;  // element names in the order their commands came
  void MCBefehl(const std::string& befehl, const std::string& value, const std::string& name, int32_t index,
                const std::optional<std::string>& scroll) override {
    names.push_back(name);
    if (arranger && name.rfind("MA_", 0) == 0) arranger->TakeCommand(befehl, value, name, index, scroll.value_or(""));
  }
};

// The rows of the scenes the main scene's buttons and menus reach, under the
// names the demo skin gives them; the switch to the drum pads is their page's,
// which the matrix, shown only as that page, shares with its menu.
inline constexpr SceneShows kScreen = SceneShows::Screen;
inline const FeatureRow kSceneRows[] = {
    {.name = "qb_Arranger",
     .scenes = {{{.name = "MAIN", .shows = kScreen, .button = "MA_MAIN", .buttonKey = 'A', .menu = "MA_ARRANGER_CM"}}}},
    {.name = "qb_Mixer",
     .scenes = {{{.name = "MIXER", .shows = kScreen, .button = "MA_MIXER", .buttonKey = 'M', .menu = "MA_MIXER_CM"}}}},
    {.name = "qb_SampleEditor",
     .scenes = {{{.name = "FXBOX", .shows = kScreen, .button = "MA_FXSTUDIO", .buttonKey = 'F'}}}},
    {.name = "qb_RecordingStudio",
     .scenes = {{{.name = "RECORDINGSTUDIO", .shows = kScreen, .button = "MA_RECORDINGSTUDIO"}}}},
    {.name = "qb_3DStudio", .scenes = {{{.name = "ANIMATOR", .shows = kScreen, .button = "MA_ANIMATOR"}}}},
    {.name = "qB_VoiceGenerator",
     .scenes = {{{.name = "VOICEGENERATOR", .shows = kScreen, .button = "MA_VOICEGENERATOR"}}}},
    {.name = "qb_HyperGenerator",
     .scenes = {{{.name = "HYPERGENERATOR",
                  .shows = kScreen,
                  .button = "MA_HYPERGENERATOR",
                  .menu = "MA_HYPERGENERATOR_CM"}}}},
    {.name = "qb_DrumMatrix",
     .scenes = {{{.name = "DRUMMATRIX",
                  .shows = kScreen,
                  .pageOnly = true,
                  .button = "MA_GROOVEGENERATOR",
                  .menu = "MA_GROOVEGENERATOR_CM",
                  .sharesMenu = true}}}},
    {.name = "qb_DrumPads",
     .scenes = {{{.name = "DRUMPADS",
                  .shows = kScreen,
                  .pageSwitch = "GrooveGenerator",
                  .pageOnly = true,
                  .button = "MA_GROOVEGENERATOR",
                  .menu = "MA_GROOVEGENERATOR_CM"}}}},
    {.name = "qb_NoiseGenerator",
     .scenes = {{{.name = "NOISEGENERATOR",
                  .shows = kScreen,
                  .button = "MA_CHORDGENERATOR",
                  .menu = "MA_NOISEGENERATOR_CM"}}}},
    {.name = "qb_BassGenerator",
     .scenes = {{{.name = "BASSGENERATOR", .shows = kScreen, .button = "MA_BASSGENERATOR"}}}},
    {.name = "qb_SamplePool",
     .scenes = {{{.name = "SAMPLEPOOL", .shows = SceneShows::Pool, .button = "MA_SAMPLEPOOL", .buttonKey = 'L'}}}},
};

class ArrangerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!world.demoInstalled()) GTEST_SKIP() << "demo installation not assembled";
    master = std::make_unique<MCAppMaster2>(services().foundation);
    master->InterfaceObject.MakeContextMenu = [this](const MCTransferbutton& record, ElementControl*) {
      auto menu = std::make_unique<kit::RecordingMenu>(record.buttonname);
      menu->onShow = [this](const kit::RecordingMenu& m) { menusShown.push_back(m.record); };
      return std::unique_ptr<ElementControl>(std::move(menu));
    };
    for (const char* flag : {"UseContextList", "NoLoadBreakEvents", "NoSleep", "NOINTRO"}) master->SetFlags(flag);
    ASSERT_NE(master->init("Quelbo_AM.ini", "Quelbo", "C:\\Quelbo\\Morvel4\\Program\\", "icon.ico", true, "", false, 0),
              -1);
    master->SetComObject(&com);
    const int32_t main = master->GetSceneIndex("MAIN");
    master->ShowScene(main);
    master->LoadSources(main);
    master->PaintScene(main);

    services().foundation.neighbours.setSkinEngine(&skinWords);
    services().proxy.audioPI = true;
    services().proxy.appState().BarLabelText = "Bar";

    app.services = &services();
    app.setSkinEngine(master.get());
    app.state.BpmBase = 140.0;
    app.state.CurrentTempo = 140;
    app.state.CurrentBar = 1;
    app.state.FollowLead = 11;
    mainModule.skin = master.get();
    organizer.skin = master.get();
    app.setMain(&mainModule);
    app.setOrganizer(&organizer);
    for (const FeatureRow& row : kSceneRows) app.features.add(row, nullptr);
    arranger = std::make_unique<qb_Arranger>(app);
    arranger->FirstInit();
    com.arranger = arranger.get();
    plat::audioengine::clearRecordedCalls();
  }
  void TearDown() override {
    if (master) master->UnloadAll();
    master.reset();
  }
  ProgramServices& services() { return world.services(); }

  int32_t index(const std::string& name) { return master->GetElementIndex(name); }
  ElementControl* element(const std::string& name) { return master->element(index(name)); }
  // The command of an element, as the router hands it over.
  int32_t command(const std::string& name, const std::string& value = "", const std::string& scroll = "") {
    return arranger->TakeCommand("CMD", value, name, index(name), scroll);
  }
  // A click in the middle of a main-scene element.
  void click(const std::string& name) {
    ElementControl* e = element(name);
    ASSERT_NE(e, nullptr) << name;
    const int32_t x = e->BLeft + e->BWidth / 2;
    const int32_t y = e->BTop + e->BHeight / 2;
    const int32_t main = master->GetSceneIndex("MAIN");
    master->mausDown(1, 0, x, y, "MAIN", main);
    master->MausUp(1, 0, x, y, "MAIN", main);
  }
  std::string state(const std::string& name) { return master->GetButtonState(index(name)); }
  // The engine calls recorded since the last look, of the entry points named.
  std::vector<std::string> engineCalls(std::initializer_list<const char*> entryPoints) {
    std::vector<std::string> out;
    for (const std::string& line : plat::audioengine::recordedCalls())
      for (const char* e : entryPoints)
        if (line.rfind(std::string(e) + ",", 0) == 0 || line == e) out.push_back(line);
    plat::audioengine::clearRecordedCalls();
    return out;
  }
  // A song of that many bars on the first track: one clip of the demo's tone.
  void songOfBars(double bars) {
    char name[] = "TonA";
    char file[] = "C:\\Quelbo\\Morvel4\\Program\\TonA.Wav";
    plat::audioengine::ArrangerCreateNewClip(0, 0.0f, bars * 4.0, name, file, 1, 0, 0, 0, 0, 0, -1);
  }

  testsupport::ProgramWorld world{100000, testsupport::HeadlessWorld::Root::Demo, true};
  std::unique_ptr<MCAppMaster2> master;
  AppContext app;
  kit::RecordingMain mainModule;
  kit::RecordingOrganizer organizer;
  SkinWords skinWords;
  ToArranger com;
  std::unique_ptr<qb_Arranger> arranger;
  std::vector<std::string> menusShown;
};

}  // namespace arrangertest
