// The effect LEDs: the sets of switched-on effects, the flicker of the shown
// scene's LEDs, and the "$%$" lists the sets are stored as.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/DollarList.h"
#include "app/EffectLeds.h"
#include "app/FeatureTable.h"
#include "control/AppContext.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/mixer/qb_Mixer.h"
#include "platform/clock/Clock.h"
#include "support/kit/RecordingMain.h"
#include "support/kit/RecordingSkin.h"
#include "support/program/ProgramWorld.h"

namespace {

// Mixer LEDs: BO 01 = 11, EFF 01 = 12, BO 02 = 21, EFF 02 = 22; studio LEDs 31, 32, 34, 35.
class EffectLedsTest : public ::testing::Test {
 protected:
  // FirstInit is not called here, so the LED indexes are set by hand, to numbers that tell the
  // LEDs apart in the skin's log.
  void SetUp() override {
    app.services = &world.services();
    app.setSkinEngine(&skin);
    scene.scene = "MIXER";
    app.setOrganizer(&scene);
    mixer.BO_LED_ACTIVE01_I = 11;
    mixer.EFF_LED_ACTIVE01_I = 12;
    mixer.BO_LED_ACTIVE02_I = 21;
    mixer.EFF_LED_ACTIVE02_I = 22;
    studio.LED_ACTIVE01_I = 31;
    studio.LED_ACTIVE02_I = 32;
    studio.LED_ACTIVE04_I = 34;
    studio.LED_ACTIVE05_I = 35;
    // Their rows say which scene flickers which set.
    for (const FeatureRow& row : featureTable()) {
      // The fixture's own controller is registered for the row, so the indexes set above are the
      // ones the LEDs are found by.
      if (row.name == "qb_Mixer") app.features.add(row, mixer);
      if (row.name == "qb_SampleEditor") app.features.add(row, studio);
    }
  }
  // A click on effect button `button` that leaves it in `state`.
  void mixerClick(int32_t button, const char* key, const char* state) {
    // The state has to be in the skin before the call, which is given only the button and its key.
    skin.states[button] = state;
    leds.SetMixerEffectLeds(button, key);
  }
  // The LED phases set, element and phase, in order.
  std::vector<std::pair<int32_t, int32_t>> phases() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    // After the call's name come the element and the phase; the stream reads them from the first
    // space on.
    for (const std::string& line : skin.calls("Animation_SetPhase ")) {
      std::istringstream in(line.substr(line.find(' ')));
      int32_t element = 0, phase = 0;
      in >> element >> phase;
      out.emplace_back(element, phase);
    }
    return out;
  }
  // Compared in its stored form, so one string checks the count, the keys and their order.
  std::string mixerSet() { return writeDollarList(app.state.MixerLedSet); }

  testsupport::ProgramWorld world;
  AppContext app;
  kit::RecordingSkin skin;
  kit::RecordingOrganizer scene;
  qb_Mixer mixer{app};
  qb_SampleEditor studio{app};
  // Stays below world and app: members are built in the order they are declared, and this one is
  // built from both.
  EffectLeds leds{app, world.services().foundation.toolBox};
};

using Phases = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(EffectLedsTest, AGroupGoesDarkOnlyWithItsLastEffect) {
  mixerClick(1, "mxEffects1", "active");
  // The repeated click tries to add a key the set already holds; the count below stays at 03 for
  // three different keys.
  mixerClick(1, "mxEffects1", "active");
  mixerClick(2, "mxEffects2", "active");
  mixerClick(4, "mxBooster1", "active");
  EXPECT_EQ(mixerSet(), "03$%$mxEffects1$%$mxEffects2$%$mxBooster1$%$") << "no second entry for a key";
  mixerClick(1, "mxEffects1", "passive");
  EXPECT_EQ(phases(), Phases{}) << "chorus still keeps the effects LEDs going";
  mixerClick(2, "mxEffects2", "passive");
  // Phase 1 is the dark one. Only the effects' LEDs 11 and 12 get it; mxBooster1 is still on, so
  // 21 and 22 are left alone.
  EXPECT_EQ(phases(), (Phases{{11, 1}, {12, 1}}));
  EXPECT_EQ(mixerSet(), "01$%$mxBooster1$%$");
}

TEST_F(EffectLedsTest, SwitchingOffTheStudiosTimeEffectDarkensItsLed) {
  skin.states[9] = "passive";
  // The set never held fxTime, and its LED is darkened all the same.
  leds.SetFxEffectLeds(9, "fxTime");
  EXPECT_EQ(phases(), (Phases{{35, 1}}));
}

TEST_F(EffectLedsTest, TheShownScenesLedsFlickerEvery125Milliseconds) {
  app.state.MixerLedSet.add("mxEffects1", "mxEffects1");
  app.state.MixerLedSet.add("mxBooster2", "mxBooster2");
  app.state.FxLedSet.add("fxVoc1", "fxVoc1");
  struct Step {
    const char* scene;
    uint32_t wait;
    std::vector<int32_t> leds;  // the elements given a phase, in order
  };
  // The waits add up until a flicker: 100 ms after the first is too early, 30 more make 130 and
  // pass the 125. In FXBOX only the LED of fxVoc1 follows, although the mixer's set is still
  // filled, and MAIN flickers nothing.
  const Step steps[] = {
      {"MIXER", 0, {11, 12, 21, 22}}, {"MIXER", 100, {}}, {"MIXER", 30, {11, 12, 21, 22}},
      {"FXBOX", 130, {34}},           {"MAIN", 130, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.scene) + " after " + std::to_string(s.wait));
    plat::clock::advance(s.wait);
    scene.scene = s.scene;
    // phases() reads the whole log, so calls of earlier steps would be counted again.
    skin.log.clear();
    // Advancing the clock does not change LoopTime; it is copied here as the loop's time for this
    // pass.
    app.state.LoopTime = plat::clock::now();
    leds.AnimateEffectLeds();
    std::vector<int32_t> lit;
    for (auto [led, phase] : phases()) {
      lit.push_back(led);
      // A flickering LED must not be given phase 1, which means dark; which phase from 2 to 13 it
      // gets is left open.
      EXPECT_GE(phase, 2);
      EXPECT_LE(phase, 13);
    }
    EXPECT_EQ(lit, s.leds);
  }
}

TEST_F(EffectLedsTest, ListsAreWrittenWithATwoDigitCount) {
  EXPECT_EQ(mixerSet(), "00$%$");
  app.state.MixerLedSet.add("mxEffects1", "mxEffects1");
  app.state.MixerLedSet.add("mxBooster2", "mxBooster2");
  // Two items give "02", and a separator follows each item, the last one too.
  EXPECT_EQ(mixerSet(), "02$%$mxEffects1$%$mxBooster2$%$");
}

TEST_F(EffectLedsTest, ReadListsAddToWhatTheSetHolds) {
  struct Case {
    const char* what;
    std::vector<const char*> before;
    const char* list;
    const char* after;
  };
  // The count is not trusted to match the items: "03" with one item adds one. Keys are compared
  // without case, so FXEQ is dropped and the first spelling stays. In the case with held keys,
  // fxEQ keeps its second place and only fxVoc1 is appended, giving 03. Without a readable number
  // in front nothing is added, even though an item follows.
  const Case cases[] = {
      {"empty text", {}, "", "00$%$"},
      {"empty list", {"fxEQ"}, "00$%$", "01$%$fxEQ$%$"},
      {"keys differing in case", {}, "02$%$fxEQ$%$FXEQ$%$", "01$%$fxEQ$%$"},
      {"fewer items than counted", {}, "03$%$mxEffects1$%$", "01$%$mxEffects1$%$"},
      {"keys already held stay in place",
       {"fxTime", "fxEQ"},
       "02$%$fxVoc1$%$fxEQ$%$",
       "03$%$fxTime$%$fxEQ$%$fxVoc1$%$"},
      {"no count", {}, "x2$%$fxEQ$%$", "00$%$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyedCollection<std::string> set;
    // Filled before reading, to show that readDollarList adds to the set instead of replacing it.
    for (const char* key : c.before) set.add(key, key);
    readDollarList(c.list, set);
    EXPECT_EQ(writeDollarList(set), c.after);
  }
}

}  // namespace
