// The mixer on screen: it opens from the main scene, its switches and preset
// picks reach the engine and its effect set, its pages switch, and a saved
// mix brings every mixer value back on screen.
#include <algorithm>
#include <set>

#include "ProgramFixture.h"
#include "platform/gfx/Painter.h"
#include "app/DollarList.h"
#include "control/KeptWork.h"
#include "features/arranger/qb_Arranger.h"
#include "features/mixer/qb_Mixer.h"
#include "platform/audioengine/AudioEngine.h"

using namespace programtest;

namespace {

class MixerSceneTest : public ProgramTest {
 protected:
  std::string mixerLeds() { return writeDollarList(main->state().MixerLedSet); }
  // The lit effects, in no particular order.
  std::set<std::string> litEffects() {
    std::set<std::string> keys;
    const auto& set = main->state().MixerLedSet;
    for (int32_t i = 1; i <= set.count(); ++i) keys.insert(*set.at(i));
    return keys;
  }
  qb_Mixer& mixer() { return *main->features().find<qb_Mixer>(); }
  MCAppMaster2& master() { return *main->appMaster(); }
  int32_t at(const std::string& element) { return master().GetElementIndex(element); }
  // A scroller moved as by the user: it sends its command.
  void slide(const std::string& element, double value) {
    master().SetScrollerValue(at(element), value);
    ASSERT_TRUE(runFor(50));
  }
  // A preset picked from its combo box with the keys and a second click.
  void pick(const std::string& combo, int downs) {
    clickOn(combo);
    for (int i = 0; i < downs; ++i) {
      script("key down DOWN\nkey up DOWN\nwait 50\n");
      ASSERT_TRUE(runFor(100));
    }
    clickOn(combo);
  }
  // The pointer away from every element, its highlights faded.
  void rest() {
    script("move 2 2\nwait 1000\n");
    ASSERT_TRUE(runFor(1200));
  }

  // What the two pages show: each element's state or value, and the pixels.
  struct Shown {
    Log values;
    plat::Surface effects, booster;
  };
  // Every mixer value away from its default: presets, switches, types, sliders.
  void setEveryValue() {
    // The effects page: three presets, two effects on, both types, the values.
    pick("MX_COMBOBOX_ECHO", 2);
    pick("MX_COMBOBOX_CHORUS", 1);
    pick("MX_COMBOBOX_REVERB", 3);
    for (const char* button : {"MX_ECHO_ON", "MX_REVERB_ON", "MX_ECHO_VIER", "MX_REVERB_ZWEI"}) clickOn(button);
    int value = 100;
    for (const char* scroller : {"MX_ECHO_TIME", "MX_ECHO_FEEDBACK", "MX_ECHO_VOLUME", "MX_REVERB_PREDELAY",
                                 "MX_REVERB_TIME", "MX_REVERB_VOLUME", "MX_CHORUS_SPEED", "MX_CHORUS_VOLUME"})
      slide(scroller, value += 70);
    // The booster page: the low-pass curve (which turns the equalizer on), one
    // band moved with its neighbours, the compressor and the widener.
    clickOn("MX_EFF_BOOSTER");
    for (const char* button : {"MX_COMPRESSOR_ON", "MX_STEREOWIDE_ON"}) clickOn(button);
    pick("MX_COMBOBOX_EQ", 1);
    clickOn("MX_LINKEDFADERS");
    EXPECT_EQ(master().GetButtonState(at("MX_INDIVIDUALFADERS")), "passive") << "one fader mode at a time";
    slide("MX_EQ_04", 900);
    for (const char* scroller : {"MX_COMPRESSOR_DRIVE", "MX_COMPRESSOR_GAIN", "MX_STEREOWIDE_INTENSITY"})
      slide(scroller, value += 70);
    EXPECT_EQ(mixer().eListIndex, 2);
    EXPECT_EQ(mixer().eqListIndex, 1);
    EXPECT_EQ(mixer().echoType, 3);
    EXPECT_EQ(mixer().reverbType, 1);
  }
  // Every value set above changed again, on both pages.
  void changeEveryValue() {
    mixer().OrganizeContextMenu("K_RESET_MIXER");
    for (const char* scroller :
         {"MX_ECHO_TIME", "MX_REVERB_VOLUME", "MX_CHORUS_SPEED", "MX_COMPRESSOR_GAIN", "MX_EQ_08"})
      slide(scroller, 0);
    clickOn("MX_INDIVIDUALFADERS");
    pick("MX_COMBOBOX_EQ", 2);
    clickOn("MX_BO_FXBOX");
    for (const char* button : {"MX_ECHO_EINS", "MX_REVERB_FUENF", "MX_CHORUS_ON"}) clickOn(button);
    pick("MX_COMBOBOX_ECHO", 3);
  }
  // What the mixer shows once the pointer rests, with the lit effects.
  struct Seen {
    Shown shown;
    std::set<std::string> lit;
  };
  Seen seen() {
    rest();
    Seen out{shown(), litEffects()};
    return out;
  }
  void expectShownAgain(const Seen& before) {
    const Seen after = seen();
    EXPECT_EQ(after.shown.values, before.shown.values);
    EXPECT_TRUE(after.shown.effects == before.shown.effects) << "the effects page looks as it did";
    EXPECT_TRUE(after.shown.booster == before.shown.booster) << "the booster page looks as it did";
    EXPECT_EQ(after.lit, before.lit);
  }
  // Back to the main scene with its keyboard shortcut.
  void toMainScene() {
    script("key down SHIFT\nkey down A\nkey up A\nkey up SHIFT\nwait 100\n");
    ASSERT_TRUE(runFor(300));
    ASSERT_EQ(main->organizer().actualScene(), "MAIN");
  }
  Shown shown() {
    Shown out;
    for (const char* name : {"MX_ECHO_ON", "MX_CHORUS_ON", "MX_REVERB_ON", "MX_EQ_ON", "MX_COMPRESSOR_ON",
                             "MX_STEREOWIDE_ON", "MX_ECHO_EINS", "MX_ECHO_ZWEI", "MX_ECHO_DREI", "MX_ECHO_VIER",
                             "MX_ECHO_FUENF", "MX_REVERB_EINS", "MX_REVERB_ZWEI", "MX_REVERB_DREI", "MX_REVERB_VIER",
                             "MX_REVERB_FUENF", "MX_INDIVIDUALFADERS", "MX_LINKEDFADERS"})
      out.values.push_back(std::string(name) + " " + master().GetButtonState(at(name)));
    std::vector<std::string> scrollers = {"MX_ECHO_TIME",       "MX_ECHO_FEEDBACK",       "MX_ECHO_VOLUME",
                                          "MX_REVERB_PREDELAY", "MX_REVERB_TIME",         "MX_REVERB_VOLUME",
                                          "MX_CHORUS_SPEED",    "MX_CHORUS_VOLUME",       "MX_COMPRESSOR_DRIVE",
                                          "MX_COMPRESSOR_GAIN", "MX_STEREOWIDE_INTENSITY"};
    for (int band = 1; band <= 10; ++band) scrollers.push_back("MX_EQ_" + plat::text::zeroPadded(band, 2));
    for (const std::string& name : scrollers)
      out.values.push_back(name + " " + std::to_string(master().GetScrollerValue(at(name))));
    for (const char* name : {"MX_COMBOBOX_ECHO", "MX_COMBOBOX_CHORUS", "MX_COMBOBOX_REVERB", "MX_COMBOBOX_EQ"})
      out.values.push_back(std::string(name) + " " + std::to_string(master().ComboBox2_GetSelectedIndex(at(name))));
    const bool onBooster = mixer().actualSubScene == "MIXERBOOSTER";
    clickOn(onBooster ? "MX_BO_FXBOX" : "MX_EFF_BOOSTER");
    rest();
    (onBooster ? out.effects : out.booster) = withoutLeds(plat::gui::ws().screen());
    clickOn(onBooster ? "MX_EFF_BOOSTER" : "MX_BO_FXBOX");
    rest();
    (onBooster ? out.booster : out.effects) = withoutLeds(plat::gui::ws().screen());
    return out;
  }
  // The effect LEDs flicker at random while an effect is on: their pixels
  // are left out of the pictures (which effects are lit is compared apart).
  plat::Surface withoutLeds(plat::Surface screen) {
    for (const char* led : {"MX_EFF_LED_ACTIVE01", "MX_EFF_LED_ACTIVE02", "MX_BO_LED_ACTIVE01", "MX_BO_LED_ACTIVE02"}) {
      const int32_t index = at(led);
      ElementControl* e = master().element(index);
      if (e == nullptr) continue;
      SceneWindow* scene =
          master().sceneWindow(master().GetSceneIndex(master().ElementRecords[std::size_t(index)]->scene));
      if (scene == nullptr) continue;
      const plat::Point p =
          plat::gui::ws().clientToScreen(static_cast<plat::gui::Hwnd>(scene->hWnd()), {e->BLeft, e->BTop});
      plat::Painter(screen).fillRect(plat::Rect::fromSize(p.x, p.y, e->BWidth, e->BHeight), 0);
    }
    return screen;
  }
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

// A preset picked sets the mixer's own values: the engine hears each once,
// the scrollers and type buttons show them, and none of those widgets sends
// its command back into the mixer (each value of a preset once came back
// through the skin engine into the mixer's own TakeCommand). Twice in a row
// on a used installation: the second pick leaves a slot the first one set.
TEST_F(MixerSceneTest, APresetPickSetsTheMixerWithoutItsWidgetsCommandingIt) {
  startedOn(Installation::Used);
  clickOn("MA_MIXER");
  ASSERT_EQ(main->organizer().actualScene(), "MIXER");
  // The mixer's commands but its combo boxes' own.
  const auto commandsBack = [&] {
    Log back;
    for (const std::string& line : entries("TakeCommand qb_Mixer|"))
      if (line.find("|MX_COMBOBOX_") == std::string::npos) back.push_back(line);
    return back;
  };
  const char* const echo[] = {"MX_ECHO_TIME", "MX_ECHO_FEEDBACK", "MX_ECHO_VOLUME"};
  const char* const engine[] = {"MEchoSetTime", "MEchoSetFeedback", "MEchoSetVolume"};
  const char* const types[] = {"MX_ECHO_EINS", "MX_ECHO_ZWEI", "MX_ECHO_DREI", "MX_ECHO_VIER", "MX_ECHO_FUENF"};
  repeated(2, [&](int) {
    log.clear();
    testsupport::ProgramWorld::forgetEngineCalls();
    pick("MX_COMBOBOX_ECHO", 2);
    EXPECT_EQ(commandsBack(), Log{});
    // The echo slot chosen, as the shared preset table holds it ("0400 0500 0700 1").
    const std::string text = main->state().EffectPresetList.at(std::size_t(1 + mixer().eListIndex));
    ASSERT_EQ(text.size(), 16u) << text;
    const int type = text[15] - '0';
    Log heard;
    for (int i = 0; i < 3; ++i) {
      const int32_t value = std::stoi(text.substr(std::size_t(i) * 5, 4));
      EXPECT_EQ(master().GetScrollerValue(at(echo[i])), value) << echo[i];
      heard.push_back(std::string(engine[i]) + "," + plat::text::numberToText(value / 1000.0));
    }
    heard.push_back("MSetEchoType," + std::to_string(type));
    EXPECT_EQ(engineCalls({"MEchoSetTime", "MEchoSetFeedback", "MEchoSetVolume", "MSetEchoType"}), heard);
    EXPECT_EQ(mixer().echoType, type);
    EXPECT_EQ(master().GetButtonState(at(types[type])), "active");
    EXPECT_EQ(mixer().WriteString(at("MX_COMBOBOX_ECHO"), mixer().eListIndex), text);
  });

  // An equalizer curve switches the equalizer on, without its switch's command.
  clickOn("MX_EFF_BOOSTER");
  repeated(2, [&](int round) {
    log.clear();
    testsupport::ProgramWorld::forgetEngineCalls();
    pick("MX_COMBOBOX_EQ", 1);
    EXPECT_EQ(commandsBack(), Log{});
    EXPECT_EQ(master().GetButtonState(at("MX_EQ_ON")), "active");
    EXPECT_TRUE(mixer().equalOn);
    EXPECT_EQ(litEffects(), std::set<std::string>{"mxBooster1"});
    // Switched on by the first curve, left on by the second.
    EXPECT_EQ(engineCalls({"MEQUse"}), round == 1 ? Log{"MEQUse,1"} : Log{});
  });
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

// Its menu while the song plays stops the song as the Stop button does:
// the engine stopped, Play put out, Stop left as it was shown.
TEST_F(MixerSceneTest, ItsMenuStopsThePlayingSongAsStopDoes) {
  started(false);
  // A bar of the demo tone for Play to play: an empty song does not.
  char name[] = "TonA";
  char file[] = "C:\\Quelbo\\Morvel4\\Program\\TonA.Wav";
  plat::audioengine::ArrangerCreateNewClip(0, 0.0f, 4.0, name, file, 1, 0, 0, 0, 0, 0, -1);
  clickOn("MA_MIXER");
  clickOn("MA_PLAY");
  qb_Arranger& arranger = *main->features().find<qb_Arranger>();
  ASSERT_TRUE(arranger.isPlaying);
  testsupport::ProgramWorld::forgetEngineCalls();
  mixer().OrganizeContextMenu("K_RESET_MIXER");
  EXPECT_FALSE(arranger.isPlaying);
  EXPECT_EQ(engineCalls({"MainPlay"}), Log{"MainPlay,0"});
  EXPECT_EQ(master().GetButtonState(arranger.PLAY_I), "passive");
  EXPECT_EQ(master().GetButtonState(arranger.STOP_I), "passive");
}

TEST_F(MixerSceneTest, ASavedMixBringsBackEveryMixerValueOnScreen) {
  started(false);
  clickOn("MA_MIXER");
  setEveryValue();

  const std::string path = std::string(kProgramFolder) + "roundtrip.mix";
  main->features().find<qb_Arranger>()->SaveMix(path, "", "");
  ASSERT_TRUE(plat::files::fileExists(path));
  const Seen before = seen();
  changeEveryValue();
  ASSERT_NE(seen().shown.values, before.shown.values);

  // Opened past the discard question: its Yes is the person's word for the changes.
  keptwork::songWord();
  main->state().CurrentMixPath = path;
  main->state().ApplyMixSettingsRequest = true;
  ASSERT_TRUE(runFor(300));
  expectShownAgain(before);
  EXPECT_EQ(before.lit, (std::set<std::string>{"mxEffects1", "mxEffects3", "mxBooster1", "mxBooster2", "mxBooster3"}));
}

// The same as a person does it: the mix saved under a typed name through the
// arranger's menu and file dialog, the mixer changed, the mix opened again.
TEST_F(MixerSceneTest, AMixSavedAndOpenedThroughTheFileDialogBringsBackEveryMixerValue) {
  copyDemoSong();
  started(false);
  clickOn("MA_MIXER");
  setEveryValue();
  toMainScene();
  menuEntry(2);
  ASSERT_NE(dialog("MA_UNIDLG_SAVEMIX", "Save mix"), 0u) << "the save dialog did not open";
  typeName("mixer song");
  ASSERT_TRUE(plat::files::fileExists("C:\\Quelbo\\Mix\\mixer song.mix"));

  // What the mixer shows with the saved mix's name in the header.
  clickOn("MA_MIXER");
  const Seen before = seen();
  changeEveryValue();
  ASSERT_NE(seen().shown.values, before.shown.values);

  toMainScene();
  menuEntry(1);
  // The mixer's changes are the song's: the person says they may go.
  script("key down RETURN\nkey up RETURN\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  ASSERT_NE(dialog("MA_UNIDLG_LOADMIX", "Load mix"), 0u) << "the load dialog did not open";
  typeName("mixer song.mix");
  ASSERT_EQ(main->state().CurrentMixPath, "C:\\Quelbo\\Mix\\mixer song.mix");
  clickOn("MA_MIXER");
  expectShownAgain(before);
}

}  // namespace
