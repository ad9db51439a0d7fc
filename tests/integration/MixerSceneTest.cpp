// The mixer on screen: it opens from the main scene, its switches and preset
// picks reach the engine and its effect set, and its pages switch.
#include <algorithm>

#include "ProgramFixture.h"
#include "app/DollarList.h"
#include "features/mixer/qb_Mixer.h"

using namespace programtest;

namespace {

class MixerSceneTest : public ProgramTest {
 protected:
  void clickOn(const std::string& element) {
    const plat::Point at = centreOf(element);
    script("click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwait 100\n");
    ASSERT_TRUE(runFor(300)) << element;
  }
  // The engine's calls since the last look that begin with one of the names.
  static Log engineCalls(std::initializer_list<const char*> names) {
    Log out;
    for (const std::string& call : testsupport::ProgramWorld::engineCalls())
      for (const char* name : names)
        if (call.rfind(std::string(name) + ",", 0) == 0) out.push_back(call);
    testsupport::ProgramWorld::forgetEngineCalls();
    return out;
  }
  std::string mixerLeds() { return writeDollarList(main->state().MixerLedSet); }
};

TEST_F(MixerSceneTest, EchoOnAndAPresetPickReachTheEngineAndTheLeds) {
  started(false);
  clickOn("MA_MIXER");
  ASSERT_EQ(main->organizer().actualScene(), "MIXER");
  testsupport::ProgramWorld::forgetEngineCalls();

  clickOn("MX_ECHO_ON");
  EXPECT_EQ(engineCalls({"MEchoUse"}), Log{"MEchoUse,1"});
  EXPECT_EQ(mixerLeds(), "01$%$mxEffects1$%$");

  // Open the echo presets, move two entries down, take it with a second click.
  clickOn("MX_COMBOBOX_ECHO");
  script("key down DOWN\nkey up DOWN\nkey down DOWN\nkey up DOWN\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  clickOn("MX_COMBOBOX_ECHO");
  EXPECT_EQ(main->features().find<qb_Mixer>()->eListIndex, 2);
  // The third factory echo preset of the shared table ("0400 0500 0700 1").
  EXPECT_EQ(engineCalls({"MEchoSetTime", "MEchoSetFeedback", "MEchoSetVolume", "MSetEchoType"}),
            (Log{"MEchoSetTime,0.4", "MEchoSetFeedback,0.5", "MEchoSetVolume,0.7", "MSetEchoType,1"}));

  clickOn("MX_ECHO_ON");
  EXPECT_EQ(engineCalls({"MEchoUse"}), Log{"MEchoUse,0"});
  EXPECT_EQ(mixerLeds(), "00$%$");
}

TEST_F(MixerSceneTest, TheTabsSwitchPagesAndTheBoosterReachesTheEngine) {
  started(false);
  clickOn("MA_MIXER");
  clickOn("MX_EFF_BOOSTER");
  EXPECT_EQ(main->features().find<qb_Mixer>()->actualSubScene, "MIXERBOOSTER");
  testsupport::ProgramWorld::forgetEngineCalls();
  clickOn("MX_COMPRESSOR_ON");
  EXPECT_EQ(engineCalls({"UseComperssor"}), Log{"UseComperssor,1"});
  EXPECT_EQ(mixerLeds(), "01$%$mxBooster2$%$");
  clickOn("MX_BO_FXBOX");
  EXPECT_EQ(main->features().find<qb_Mixer>()->actualSubScene, "MIXEREFFECTS");
}

}  // namespace
