#pragma once
// The mixer controller against the test kit's recording skin holding every
// element the mixer names; its loud setters send the element's command back
// to the mixer, as the skin engine does; the simulated engine records what
// reaches it.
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
#include "support/kit/EngineCalls.h"
#include "support/kit/FeatureWorld.h"
#include "support/program/ProgramWorld.h"

namespace mixertest {

// Element names in skin order: the type buttons of a kind are consecutive.
inline std::vector<std::string> mixerElementNames() {
  std::vector<std::string> names = {"MX_EFF_FXBOX",     "MX_EFF_BOOSTER",   "MX_ECHO_ON",          "MX_CHORUS_ON",
                                    "MX_REVERB_ON",     "MX_BO_FXBOX",      "MX_BO_BOOSTER",       "MX_EQ_ON",
                                    "MX_COMPRESSOR_ON", "MX_STEREOWIDE_ON", "MX_INDIVIDUALFADERS", "MX_LINKEDFADERS",
                                    "MX_CLEAR"};
  for (const char* kind : {"MX_ECHO_", "MX_REVERB_"})
    for (const char* word : {"EINS", "ZWEI", "DREI", "VIER", "FUENF"}) names.push_back(std::string(kind) + word);
  for (const char* n : {"MX_ECHO_TIME", "MX_ECHO_FEEDBACK", "MX_ECHO_VOLUME", "MX_REVERB_PREDELAY", "MX_REVERB_TIME",
                        "MX_REVERB_VOLUME", "MX_CHORUS_SPEED", "MX_CHORUS_VOLUME", "MX_COMPRESSOR_DRIVE",
                        "MX_COMPRESSOR_GAIN", "MX_STEREOWIDE_INTENSITY"})
    names.emplace_back(n);
  for (int i = 1; i <= 10; ++i) names.push_back("MX_EQ_" + plat::text::zeroPadded(i, 2));
  for (const char* n :
       {"MX_BG_EFFECTS", "MX_BG_BOOSTER", "MX_EFF_SCENES_GROUP", "MX_COMBOBOX_ECHO", "MX_COMBOBOX_CHORUS",
        "MX_COMBOBOX_REVERB", "MX_EFF_LED_ACTIVE01", "MX_EFF_LED_ACTIVE02", "MX_BO_SCENES_GROUP", "MX_COMBOBOX_EQ",
        "MX_BO_LED_ACTIVE01", "MX_BO_LED_ACTIVE02", "MX_ECHOGROUP", "MX_REVERBGROUP"})
    names.emplace_back(n);
  return names;
}

// The mixer with its channel table within reach: nothing in the program fills it.
class ChannelMixer : public qb_Mixer {
 public:
  using qb_Mixer::channels;
  using qb_Mixer::panChannel;
  using qb_Mixer::qb_Mixer;
};

class MixerFixture : public ::testing::Test, public kit::FeatureWorld {
 protected:
  MixerFixture() : FeatureWorld(testsupport::HeadlessWorld::Root::Process) {}
  void SetUp() override { freshSkinAndMixer(); }
  // The skin's elements in their first state and a mixer just initialised.
  void freshSkinAndMixer() {
    skin = kit::RecordingSkin();
    skin.names = mixerElementNames();
    skin.range = kit::Range{};
    skin.konstanten = {{"T_USER", "User"}};
    for (int i = 1; i <= 10; ++i) skin.scrollers[index("MX_EQ_" + plat::text::zeroPadded(i, 2))] = 500;
    mixer = std::make_unique<ChannelMixer>(app);
    skin.sendTo(mixer.get());
    mixer->FirstInit();
    mixer->SecondInit();
    testsupport::ProgramWorld::forgetEngineCalls();
  }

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
  static std::vector<std::string> engineCalls() { return kit::takeEngineCalls(); }

  std::unique_ptr<ChannelMixer> mixer;
};

}  // namespace mixertest
