#pragma once
// The two groove controllers against a small skin of their own: every element
// they name, with button states, scroller values, texts and places. The loud
// setters send the element's command back to its controller, as the skin
// engine does; the simulated engine records what reaches it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "features/arranger/qb_Arranger.h"
#include "features/groove/qb_DrumMatrix.h"
#include "features/groove/qb_DrumPads.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"
#include "support/program/ProgramWorld.h"

namespace groovetest {

using Calls = std::vector<std::string>;

inline std::vector<std::string> grooveElementNames() {
  using plat::text::zeroPadded;
  std::vector<std::string> names;
  for (int i = 1; i <= 16; ++i) names.push_back("DP_PAD" + zeroPadded(i, 2));
  for (const char* n : {"DP_PAD01_FX", "DP_PAD01_REVERSE", "DP_GG_DRUMPADS", "DP_GG_MATRIX"}) names.emplace_back(n);
  for (int i = 1; i <= 16; ++i) names.push_back("DP_ED" + zeroPadded(i, 2));
  for (int i = 1; i <= 16; ++i) names.push_back("DP_ED_PAD" + zeroPadded(i, 2));
  for (const char* n : {"DP_PAD01_VOLUME_SCROLL", "DP_PAD01_PITCH_SCROLL", "DP_PAN", "DP_BACKGROUND",
                        "DP_PAD01_SAMPLENAME_TEXT", "DP_PAD01_PITCH_TEXT", "DP_SCENEGROUP", "DP_EDITGROUP",
                        "DP_ED_PAD_GROUP", "DM_PLAY", "DM_LOOP_MATRIX", "DM_STOP", "DM_RECORD", "DM_METRONOME",
                        "DM_RESET", "DM_GG_DRUMPADS", "DM_GG_MATRIX"})
    names.emplace_back(n);
  for (int i = 1; i <= 16; ++i) names.push_back("DM_" + zeroPadded(i, 2) + "_16TH");
  names.emplace_back("DM_BACKGROUND");
  for (int i = 1; i <= 16; ++i) names.push_back("DM_SAMPLENAME" + zeroPadded(i, 2) + "_TEXT");
  for (const char* n : {"DM_MATRIX", "DM_TAKTLEISTE", "DM_DRUMTRACK", "DM_UNIDLG_SAVEMIX", "DM_SCENEGROUP", "MA_PLAY",
                        "MA_STOP"})
    names.emplace_back(n);
  return names;
}

struct Rect {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

class FakeSkin : public SkinEngineFacade {
 public:
  std::map<std::string, FeatureController*> owners;  // by prefix
  std::vector<std::string> names;                    // index - 1
  std::map<int32_t, std::string> states;
  std::map<int32_t, double> scrollers;
  std::map<int32_t, std::pair<std::string, std::string>> texts;  // text, colour
  std::map<int32_t, Rect> rects;
  std::map<int32_t, int32_t> sceneLeftTwips, sceneTopTwips;
  std::vector<std::string> universal;
  std::vector<std::string> matrixCalls;  // cells set, playheads moved and stopped
  int32_t centerX = 0, centerY = 0;

  int32_t GetElementIndex(const std::string& name) override {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int32_t>(i + 1);
    return 0;
  }
  std::string nameOf(int32_t index) const {
    return index > 0 && index <= static_cast<int32_t>(names.size()) ? names[index - 1] : std::string();
  }
  void send(int32_t index, const std::string& scroll = "") {
    const std::string name = nameOf(index);
    if (name.empty()) return;
    auto it = owners.find(name.substr(0, 3));
    if (it != owners.end()) it->second->TakeCommand("CMD", "", name, index, scroll);
  }
  std::string GetButtonState(int32_t index) override { return nameOf(index).empty() ? "" : states[index]; }
  void SetButtonState(int32_t index, const std::string& state, bool) override {
    if (nameOf(index).empty()) return;
    states[index] = plat::text::toLower(state);
    send(index);
  }
  void SetButtonStateSilent(int32_t index, const std::string& state, bool) override {
    if (!nameOf(index).empty()) states[index] = plat::text::toLower(state);
  }
  void PushButton(int32_t index) override { send(index); }
  void SetScrollerValueSilent(int32_t index, double value, bool) override {
    if (!nameOf(index).empty()) scrollers[index] = value;
  }
  std::string SetText(int32_t index, const std::string& text, const std::string& colour,
                      const std::string&) override {
    if (!nameOf(index).empty()) texts[index] = {text, colour};
    return {};
  }
  int32_t GetSceneIndex(const std::string& name) override { return name == "DRUMPADS" ? 1 : name == "DRUMMATRIX" ? 2 : 0; }
  int32_t Scene_GetSceneLeft(int32_t scene) override { return sceneLeftTwips[scene]; }
  int32_t Scene_GetSceneTop(int32_t scene) override { return sceneTopTwips[scene]; }
  int32_t GetCenterX() override { return centerX; }
  int32_t GetCenterY() override { return centerY; }
  int32_t GetElemetLeft(const skin::Variant& i) override { return rects[int32_t(i.number())].left; }
  int32_t GetElemetTop(const skin::Variant& i) override { return rects[int32_t(i.number())].top; }
  int32_t GetElemetWidth(const skin::Variant& i) override { return rects[int32_t(i.number())].width; }
  int32_t GetElemetHeight(const skin::Variant& i) override { return rects[int32_t(i.number())].height; }
  int32_t SetDrumMatrixElement(int32_t index, int32_t x, int32_t y, int32_t status) override {
    matrixCalls.push_back("cell " + nameOf(index) + " " + std::to_string(x) + "," + std::to_string(y) + "=" +
                          std::to_string(status));
    return 0;
  }
  void PlayMe(int32_t index, double time, double bar) override {
    matrixCalls.push_back("play " + nameOf(index) + " " + plat::text::numberToText(time) + " " +
                          plat::text::numberToText(bar));
  }
  void StopMe(int32_t index) override { matrixCalls.push_back("stop " + nameOf(index)); }
  skin::Variant UniversalBefehl(const std::string& name, const skin::VariantList& values) override {
    universal.push_back(name + (values.empty() ? "" : " " + plat::text::numberToText(values[0].number())));
    return {};
  }
};

class MainModule : public MainModuleCalls {
 public:
  FakeSkin* skin = nullptr;
  std::set<std::string> keysDown;
  int32_t GetNameIndex(std::string_view name) override {
    const int32_t i = skin->GetElementIndex(std::string(name));
    return i > 0 ? i : -1;
  }
  bool IsKeyDown(std::string_view key) override { return keysDown.count(std::string(key)) == 1; }
};

class Organizer : public SceneOrganizerCalls {
 public:
  std::string scene = "DRUMPADS";
  bool pool = false;
  std::vector<std::string> switches;
  void SzenenUmschalten(const std::string& name) override { switches.push_back(name); }
  std::string actualScene() override { return scene; }
  bool poolInUse() override { return pool; }
};

class GrooveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world.services().proxy.audioPI = true;
    app.services = &world.services();
    app.persistenceMaster = &store;
    app.setOrganizer(&organizer);
    app.state.ActiveTextColour = "&H00FFFF";
    app.state.PassiveTextColour = "&HC8C8C8";
    skin.names = grooveElementNames();
    app.setSkinEngine(&skin);
    mainModule.skin = &skin;
    app.setMain(&mainModule);
    arranger = std::make_unique<qb_Arranger>(app);
    arranger->PLAY_I = index("MA_PLAY");
    arranger->STOP_I = index("MA_STOP");
    app.features.add("qb_Arranger", *arranger);
    freshControllers();
  }
  // Both controllers made and initialised anew, as at start-up.
  void freshControllers() {
    pads = std::make_unique<qb_DrumPads>(app);
    matrix = std::make_unique<qb_DrumMatrix>(app);
    app.features.add("qb_DrumPads", *pads);
    app.features.add("qb_DrumMatrix", *matrix);
    skin.owners = {{"DP_", pads.get()}, {"DM_", matrix.get()}};
    pads->FirstInit();
    matrix->FirstInit();
    pads->SecondInit();
    matrix->SecondInit();
    engineCalls();
  }

  int32_t index(const std::string& name) { return skin.GetElementIndex(name); }
  int32_t command(const std::string& name, const std::string& scroll = "") {
    FeatureController* c = name.rfind("DM_", 0) == 0 ? static_cast<FeatureController*>(matrix.get()) : pads.get();
    return c->TakeCommand("CMD", "", name, index(name), scroll);
  }
  // A click that turns a button on or off, as the skin sends it.
  int32_t toggle(const std::string& name, const char* state) {
    skin.states[index(name)] = state;
    return command(name);
  }
  std::string state(const std::string& name) { return skin.states[index(name)]; }
  std::string text(const std::string& name) { return skin.texts[index(name)].first; }
  std::string textColour(const std::string& name) { return skin.texts[index(name)].second; }
  // The engine calls since the last look, without the cursor's.
  static Calls engineCalls() {
    Calls calls = testsupport::ProgramWorld::engineCalls();
    std::erase_if(calls, [](const std::string& c) { return c.rfind("SendProxyCommand,MousePointer", 0) == 0; });
    testsupport::ProgramWorld::forgetEngineCalls();
    return calls;
  }

  testsupport::ProgramWorld world{1000, testsupport::HeadlessWorld::Root::Process, true};
  MCPersistanceMaster2 store;
  FakeSkin skin;
  MainModule mainModule;
  Organizer organizer;
  AppContext app;
  std::unique_ptr<qb_Arranger> arranger;
  std::unique_ptr<qb_DrumPads> pads;
  std::unique_ptr<qb_DrumMatrix> matrix;
};

}  // namespace groovetest
