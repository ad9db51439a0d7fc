#pragma once
// The mixer controller against a small skin of its own: every element the
// mixer names, with button states, scroller values and combo-box entries.
// The loud setters send the element's command back to the mixer, as the skin
// engine does; the simulated engine records what reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "features/mixer/qb_Mixer.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"
#include "support/program/ProgramWorld.h"

namespace mixertest {

// Element names in skin order: the type buttons of a kind are consecutive.
inline std::vector<std::string> mixerElementNames() {
  std::vector<std::string> names = {
      "MX_EFF_FXBOX",        "MX_EFF_BOOSTER",     "MX_ECHO_ON",         "MX_CHORUS_ON",
      "MX_REVERB_ON",        "MX_BO_FXBOX",        "MX_BO_BOOSTER",      "MX_EQ_ON",
      "MX_COMPRESSOR_ON",    "MX_STEREOWIDE_ON",   "MX_INDIVIDUALFADERS", "MX_LINKEDFADERS",
      "MX_CLEAR"};
  for (const char* kind : {"MX_ECHO_", "MX_REVERB_"})
    for (const char* word : {"EINS", "ZWEI", "DREI", "VIER", "FUENF"}) names.push_back(std::string(kind) + word);
  for (const char* n : {"MX_ECHO_TIME", "MX_ECHO_FEEDBACK", "MX_ECHO_VOLUME", "MX_REVERB_PREDELAY", "MX_REVERB_TIME",
                        "MX_REVERB_VOLUME", "MX_CHORUS_SPEED", "MX_CHORUS_VOLUME", "MX_COMPRESSOR_DRIVE",
                        "MX_COMPRESSOR_GAIN", "MX_STEREOWIDE_INTENSITY"})
    names.emplace_back(n);
  for (int i = 1; i <= 10; ++i) names.push_back("MX_EQ_" + plat::text::zeroPadded(i, 2));
  for (const char* n : {"MX_BG_EFFECTS", "MX_BG_BOOSTER", "MX_EFF_SCENES_GROUP", "MX_COMBOBOX_ECHO",
                        "MX_COMBOBOX_CHORUS", "MX_COMBOBOX_REVERB", "MX_EFF_LED_ACTIVE01", "MX_EFF_LED_ACTIVE02",
                        "MX_BO_SCENES_GROUP", "MX_COMBOBOX_EQ", "MX_BO_LED_ACTIVE01", "MX_BO_LED_ACTIVE02",
                        "MX_ECHOGROUP", "MX_REVERBGROUP"})
    names.emplace_back(n);
  return names;
}

class FakeSkin : public SkinEngineFacade {
 public:
  qb_Mixer* mixer = nullptr;
  std::vector<std::string> names;  // index - 1
  std::map<int32_t, std::string> states;
  std::map<int32_t, double> scrollers;
  struct Combo {
    std::vector<std::string> entries;
    int32_t selected = -1;
    std::string text;
  };
  std::map<int32_t, Combo> combos;
  std::vector<std::string> commands;  // element names whose commands were sent
  struct Label {
    std::string text, colour;
  };
  std::map<int32_t, Label> labels;
  std::vector<std::string> refreshed;  // element names repainted

  int32_t GetElementIndex(const std::string& name) override {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int32_t>(i + 1);
    return 0;
  }
  std::string nameOf(int32_t index) const {
    return index > 0 && index <= static_cast<int32_t>(names.size()) ? names[index - 1] : std::string();
  }
  void send(int32_t index, const std::string& scroll = "") {
    if (nameOf(index).empty()) return;
    commands.push_back(nameOf(index));
    if (mixer) mixer->TakeCommand("CMD", "", nameOf(index), index, scroll);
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
  std::string SetText(int32_t index, const std::string& text, const std::string& colour,
                      const std::string&) override {
    if (!nameOf(index).empty()) labels[index] = {text, colour};
    return {};
  }
  void RefreshElement(int32_t index) override {
    if (!nameOf(index).empty()) refreshed.push_back(nameOf(index));
  }
  int32_t GetScrollerValue(int32_t index) override { return plat::text::toInt32(scrollers[index]); }
  void SetScrollerValue(int32_t index, double value) override {
    if (nameOf(index).empty()) return;
    scrollers[index] = value;
    send(index, plat::text::numberToText(value));
  }
  void SetScrollerValueSilent(int32_t index, double value, bool) override {
    if (!nameOf(index).empty()) scrollers[index] = std::clamp(value, 0.0, 1000.0);
  }
  std::string GetKonstante(const std::string& key) override { return key == "T_USER" ? "User" : key; }
  int32_t ComboBox2_AddElement(int32_t index, const std::string& text) override {
    combos[index].entries.push_back(text);
    return 0;
  }
  int32_t ComboBox2_SetSelectedIndex(int32_t index, int32_t entry) override {
    combos[index].selected = entry;
    return 0;
  }
  int32_t ComboBox2_SetSelectedIndexSilent(int32_t index, int32_t entry) override {
    combos[index].selected = entry;
    return 0;
  }
  int32_t ComboBox2_GetListCount(int32_t index) override {
    return static_cast<int32_t>(combos[index].entries.size());
  }
  void ComboBox2_SetText(int32_t index, const std::string& text, const std::string&) override {
    combos[index].text = text;
  }
  std::string ComboBox2_GetItemText(int32_t index, int32_t entry) override {
    const auto& e = combos[index].entries;
    return entry >= 0 && entry < static_cast<int32_t>(e.size()) ? e[entry] : std::string();
  }
};

class MainModule : public MainModuleCalls {
 public:
  FakeSkin* skin = nullptr;
  std::vector<std::string> leds;  // "key state" of each LED call
  int32_t GetNameIndex(std::string_view name) override {
    const int32_t i = skin->GetElementIndex(std::string(name));
    return i > 0 ? i : -1;
  }
  void SetMixerEffectLeds(int32_t index, const std::string& key) override {
    leds.push_back(key + " " + skin->GetButtonState(index));
  }
};

class Organizer : public SceneOrganizerCalls {
 public:
  std::vector<std::string> switches;
  bool mixerShown = false;
  void SzenenUmschalten(const std::string& name) override { switches.push_back(name); }
  bool mixerInUse() override { return mixerShown; }
};

// The mixer with its channel table within reach: nothing in the program fills it.
class ChannelMixer : public qb_Mixer {
 public:
  using qb_Mixer::qb_Mixer;
  using qb_Mixer::channels;
  using qb_Mixer::panChannel;
};

class MixerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world.services().proxy.audioPI = true;
    app.services = &world.services();
    app.persistenceMaster = &store;
    app.setOrganizer(&organizer);
    freshSkinAndMixer();
  }
  // The skin's elements in their first state and a mixer just initialised.
  void freshSkinAndMixer() {
    skin = FakeSkin();
    skin.names = mixerElementNames();
    for (int i = 1; i <= 10; ++i) skin.scrollers[index("MX_EQ_" + plat::text::zeroPadded(i, 2))] = 500;
    app.setSkinEngine(&skin);
    mainModule.skin = &skin;
    app.setMain(&mainModule);
    mixer = std::make_unique<ChannelMixer>(app);
    skin.mixer = mixer.get();
    mixer->FirstInit();
    mixer->SecondInit();
    testsupport::ProgramWorld::forgetEngineCalls();
  }

  int32_t index(const std::string& name) { return skin.GetElementIndex(name); }
  int32_t command(const std::string& name, const std::string& scroll = "") {
    return mixer->TakeCommand("CMD", "", name, index(name), scroll);
  }
  // A click that turns a button on or off, as the skin sends it.
  void toggle(const std::string& name, const char* state) {
    skin.states[index(name)] = state;
    command(name);
  }
  double& scroller(const std::string& name) { return skin.scrollers[index(name)]; }
  std::string state(const std::string& name) { return skin.states[index(name)]; }
  // The engine calls since the last look, without the cursor's.
  static std::vector<std::string> engineCalls() {
    std::vector<std::string> calls = testsupport::ProgramWorld::engineCalls();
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
  std::unique_ptr<ChannelMixer> mixer;
};

}  // namespace mixertest
