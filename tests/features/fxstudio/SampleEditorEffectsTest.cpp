// The effects studio's effect pages against the test kit's recording skin: linked
// equalizer bands and curve slots, the preset strings of the four effects,
// the time-and-tune mapping, the effect switches and voices, the all-effects
// table and its file, and the studio's state kept in the settings.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "features/fxstudio/AllFxPresetFile.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/samplepool/qb_SamplePool.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"
#include "support/kit/EngineCalls.h"
#include "support/kit/FeatureWorld.h"
#include "support/program/ProgramWorld.h"
#include "features/message/qb_Message.h"

namespace {

using Calls = std::vector<std::string>;

// Gives the recording skin the names of its controls. The loops build the regular ones: five type
// buttons each for echo and reverb, such as FX_ECHO_EINS, and the bands FX_EQ_01 to FX_EQ_21,
// padded to two digits.
std::vector<std::string> effectNames() {
  std::vector<std::string> names = {"FX_PLAY", "FX_STOP"};
  for (const char* kind : {"FX_ECHO_", "FX_REVERB_"})
    for (const char* word : {"EINS", "ZWEI", "DREI", "VIER", "FUENF"}) names.push_back(std::string(kind) + word);
  for (int i = 1; i <= 21; ++i) names.push_back("FX_EQ_" + plat::text::zeroPadded(i, 2));
  for (const char* n : {"FX_ECHO_ON",
                        "FX_REVERB_ON",
                        "FX_EQ_ON",
                        "FX_POWERSWEEP_ON",
                        "FX_OVERDRIVE_ON",
                        "FX_CHORUS_ON",
                        "FX_TIME_ON",
                        "FX_VOCODER_ON",
                        "FX_HARMONIZER_ON",
                        "FX_INDIVIDUALFADERS",
                        "FX_LINKEDFADERS",
                        "FX_CLEAR",
                        "FX_HARMONIZER_PLUS12",
                        "FX_HARMONIZER_PLUS7",
                        "FX_HARMONIZER_PLUS5",
                        "FX_HARMONIZER_MINUS5",
                        "FX_HARMONIZER_MINUS12",
                        "FX_UP",
                        "FX_DOWN",
                        "FX_LEFT",
                        "FX_RIGHT",
                        "FX_METRO",
                        "FX_A",
                        "FX_SAMPLE_VOLUME",
                        "FX_ECHO_TIME",
                        "FX_ECHO_FEEDBACK",
                        "FX_ECHO_VOLUME",
                        "FX_REVERB_PREDELAY",
                        "FX_REVERB_TIME",
                        "FX_REVERB_VOLUME",
                        "FX_POWERSWEEP_CUTOFF",
                        "FX_POWERSWEEP_RESONANCE",
                        "FX_POWERSWEEP_SWEEPDIR",
                        "FX_POWERSWEEP_TIME",
                        "FX_OVERDRIVE_DRIVE",
                        "FX_CHORUS_SPEED",
                        "FX_CHORUS_DRIVE",
                        "FX_VOCODER_CONTOUR",
                        "FX_VOCODER_TONE",
                        "FX_WS_ORG_TEXT",
                        "FX_WS_NEW_TEXT",
                        "FX_NEW_TUNE_TEXT",
                        "FX_EQ_COMBOBOX",
                        "FX_ECHO_COMBOBOX",
                        "FX_REVERB_COMBOBOX",
                        "FX_POWERSWEEP_COMBOBOX",
                        "FX_CHORUS_COMBOBOX",
                        "FX_COMBOBOX_PRESET",
                        "FX_TIMEANDTUNE",
                        "FX_POWERSWEEP_DISPLAY"})
    names.emplace_back(n);
  return names;
}

// Holds a studio between a recording skin, a settings store and the engine's call record. Tests
// set the skin's sliders and states, send commands, and read back the studio's fields, the skin
// and the engine calls.
class SampleEditorEffectsTest : public ::testing::Test, public kit::FeatureWorld {
 protected:
  // What the studio may read while it starts has to stand before start() at the end: folder, base
  // tempo, control names, preset texts, the registered features and the slider positions.
  void SetUp() override {
    app.state.ProgramFolder = "C:\\Quelbo\\Morvel4\\Program\\";
    app.state.BpmBase = 140;
    skin.names = effectNames();
    // A switch's push toggles it, as a click does; scrollers hold 0..1000.
    skin.pushToggles = true;
    skin.defaultState = "passive";
    skin.range = kit::Range{};
    // The first factory texts of echo, chorus and power sweep: slider values of four digits, and
    // for the echo a type at the end. T_USER is the word the user entries are numbered with.
    skin.konstanten = {{"T_E_SET1", "0250 0700 1000 3"},
                       {"T_C_SET1", "0005 0999"},
                       {"T_P_SET1", "0000 0500 1000 0020"},
                       {"T_USER", "User"}};
    app.features.add("qb_SamplePool", pool);
    app.features.add("qb_Message", message);
    for (int i = 1; i <= 21; ++i) skin.scrollers[index("FX_EQ_" + plat::text::zeroPadded(i, 2))] = 500;
    // The Volume where the skin has it start: the sample as it came.
    skin.scrollers[index("FX_SAMPLE_VOLUME")] = 500;
    start();
  }
  // Also serves as a restart: the new studio meets the skin and settings the old one left. The
  // skin has to be pointed at it before the two inits, and what they sent is dropped so that tests
  // see their own calls only.
  void start() {
    studio = std::make_unique<qb_SampleEditor>(app);
    skin.sendTo(studio.get());
    studio->FirstInit();
    studio->SecondInit();
    testsupport::ProgramWorld::forgetEngineCalls();
    skin.sent.clear();
  }
  void command(const std::string& name, const std::string& scroll = "") {
    studio->TakeCommand("CMD", "", name, index(name), scroll);
  }
  // Sets the state before the command goes out, since the studio goes by the button's new state
  // when the command arrives.
  void click(const std::string& name, const char* state) {
    skin.states[index(name)] = state;
    command(name);
  }
  static Calls engineCalls(std::initializer_list<const char*> names) { return kit::takeEngineCalls(names); }

  qb_SamplePool pool{app};
  qb_Message message{app};
  std::unique_ptr<qb_SampleEditor> studio;
};

// ---------------------------------------------------------------- equalizer

TEST_F(SampleEditorEffectsTest, LinkedBandsFollowByTheirShares) {
  // A linked band passes on shares of its own move: 90, 60, 35, 20 and 10 percent to the
  // neighbours one to five places away. Band 11 going from 500 to 600 moves bands 10 and 12 by 90
  // to 590, and bands 6 and 16 by 10 to 510. The end bands have neighbours on one side only, and a
  // move down works alike.
  struct Case {
    bool linked;
    int band;
    double to;
    std::map<int, double> expected;  // bands not named stay at 500
  };
  const Case cases[] = {
      {true,
       11,
       600,
       {{11, 600},
        {10, 590},
        {12, 590},
        {9, 560},
        {13, 560},
        {8, 535},
        {14, 535},
        {7, 520},
        {15, 520},
        {6, 510},
        {16, 510}}},
      {true, 1, 1000, {{1, 1000}, {2, 950}, {3, 800}, {4, 675}, {5, 600}, {6, 550}}},
      {true, 21, 0, {{21, 0}, {20, 50}, {19, 200}, {18, 325}, {17, 400}, {16, 450}}},
      {false, 11, 600, {{11, 600}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.band);
    // Brings the bands back to 500, since the shares are added to wherever a band stands.
    studio->ClearEQ(3);  // a flat user slot
    click(c.linked ? "FX_LINKEDFADERS" : "FX_INDIVIDUALFADERS", "active");
    command("FX_EQ_" + plat::text::zeroPadded(c.band, 2), plat::text::numberToText(c.to));
    for (int b = 1; b <= 21; ++b) {
      const double want = c.expected.count(b) ? c.expected.at(b) : 500.0;
      EXPECT_DOUBLE_EQ(studio->eqBands[std::size_t(b)].value, want) << "band " << b;
    }
  }
  // A neighbour pushed past the top stops there.
  studio->ClearEQ(3);
  click("FX_LINKEDFADERS", "active");
  command("FX_EQ_10", "1000");
  command("FX_EQ_10", "1000");
  // Band 10 at 1000 has lifted band 11 to 950. Raising that to 1000 is a move of 50, whose 90
  // percent would take band 10 to 1045; it is held at 1000.
  command("FX_EQ_11", "1000");
  EXPECT_LE(studio->eqBands[12].value, 1000.0);
  EXPECT_EQ(engineCalls({"EQSetFader"}).back(), "EQSetFader,10,1");
}

TEST_F(SampleEditorEffectsTest, CurveStringsAndSlotsEndWithoutRecursion) {
  // An empty lo-pass slot gets its default curve.
  app.state.FxEqPresets[1].clear();
  // The default is 16 bands at 500, then 400, 250, 100, 0 and 0: 21 fields, each closed by the
  // separator $%$, the last one too. Writing the bands back must give the same text.
  studio->ReadEQString(1);
  std::string lo;
  for (int i = 0; i < 16; ++i) lo += "500$%$";
  lo += "400$%$250$%$100$%$0$%$0$%$";
  EXPECT_EQ(app.state.FxEqPresets[1], lo);
  EXPECT_EQ(studio->WriteEQString(1), lo);
  // Halves go to the even neighbour.
  studio->eqBands[1].value = 502.5;
  studio->eqBands[2].value = 503.5;
  EXPECT_EQ(studio->WriteEQString(4).substr(0, 12), "502$%$504$%$");
  // A slot outside the list neither loops nor writes anything.
  const auto slots = app.state.FxEqPresets;
  for (int32_t slot : {-1, 8, 1000}) {
    studio->ReadEQString(slot);
    studio->ClearEQ(slot);
  }
  EXPECT_EQ(app.state.FxEqPresets, slots);
  // A stored value beyond the fader's range is applied as it stands.
  app.state.FxEqPresets[5] = "1200$%$";
  studio->ReadEQString(5);
  EXPECT_DOUBLE_EQ(studio->eqBands[21].value, 1200.0) << "the last field repeats for the bands without one";
  // An all-effects row naming a slot outside the list applies no curve.
  studio->AllFXPresetTable[11][32] = "42";
  // Column 32 of a row names the equalizer slot, column 1 holds the row's own curve. With column 1
  // empty the slot's curve is wanted, and there is no slot 42; the number is still kept as the
  // list position.
  studio->AllFXPresetTable[11][1] = "";
  studio->ReadAllFXPreset(11);
  EXPECT_EQ(studio->eqListIndex, 42);
  // A row's own curve sounds but leaves the curve stored in the slot it
  // names; a row without one takes that slot's curve.
  app.state.FxEqPresets[2] = "100$%$";
  // Slot 2 holds 100, the row's own curve 900. The first read gives 900; with column 1 emptied,
  // the second falls back to 100.
  studio->AllFXPresetTable[11][32] = "2";
  studio->AllFXPresetTable[11][1] = "900$%$";
  studio->ReadAllFXPreset(11);
  EXPECT_EQ(app.state.FxEqPresets[2], "100$%$");
  EXPECT_DOUBLE_EQ(studio->eqBands[1].value, 900.0);
  studio->AllFXPresetTable[11][1] = "";
  studio->ReadAllFXPreset(11);
  EXPECT_DOUBLE_EQ(studio->eqBands[1].value, 100.0);
}

// ---------------------------------------------------------------- presets

TEST_F(SampleEditorEffectsTest, PresetStringsOfEachEffect) {
  // One effect with a user entry. The effects share one preset list, each from its own offset:
  // echo entries start at slot 1, power sweep at 31, chorus at 41. Echo entry 10 is thus slot 11,
  // and chorus entry 5 is slot 46.
  struct Case {
    const char* combo;
    std::vector<std::pair<const char*, double>> sliders;
    int32_t qb_SampleEditor::*type;
    int32_t typeValue;
    int32_t entry;  // the first user entry of the list
    std::size_t slot;
    const char* text;
  };
  const Case cases[] = {
      {"FX_ECHO_COMBOBOX",
       {{"FX_ECHO_TIME", 250}, {"FX_ECHO_FEEDBACK", 700}, {"FX_ECHO_VOLUME", 1000}},
       &qb_SampleEditor::echoType,
       3,
       10,
       11,
       "0250 0700 1000 3"},
      {"FX_CHORUS_COMBOBOX", {{"FX_CHORUS_SPEED", 5}, {"FX_CHORUS_DRIVE", 999}}, nullptr, 0, 5, 46, "0005 0999"},
      {"FX_POWERSWEEP_COMBOBOX",
       {{"FX_POWERSWEEP_CUTOFF", 0},
        {"FX_POWERSWEEP_RESONANCE", 500},
        {"FX_POWERSWEEP_SWEEPDIR", 1000},
        {"FX_POWERSWEEP_TIME", 20}},
       nullptr,
       0,
       5,
       36,
       "0000 0500 1000 0020"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.combo);
    for (const auto& [name, v] : c.sliders) skin.scrollers[index(name)] = v;
    if (c.type) (*studio).*c.type = c.typeValue;
    // Writing both returns the text and stores it: each slider as four digits, parted by blanks,
    // then the type as a plain number where the effect has one.
    EXPECT_EQ(studio->WriteString(index(c.combo), c.entry), c.text);
    EXPECT_EQ(app.state.EffectPresetList[c.slot], c.text);
    // Applied back after the sliders moved: each reaches the engine again.
    for (const auto& [name, v] : c.sliders) skin.scrollers[index(name)] = 123;
    studio->ReadString(index(c.combo), c.entry);
    for (const auto& [name, v] : c.sliders) EXPECT_EQ(skin.scrollers[index(name)], v) << name;
  }
  EXPECT_EQ(engineCalls({"EchoSetType"}).back(), "EchoSetType,3");
  // A factory row keeps its values, whatever the sliders show as it is left.
  skin.scrollers[index("FX_POWERSWEEP_TIME")] = 123;
  // Entry 0 of the sweep is slot 31, a factory row, so its last value stays 0020 although the
  // slider stands at 123.
  studio->WriteString(index("FX_POWERSWEEP_COMBOBOX"), 0);
  EXPECT_EQ(app.state.EffectPresetList[31], "0000 0500 1000 0020");
  // The factory presets come from the texts.
  EXPECT_EQ(app.state.EffectPresetList[1], "0250 0700 1000 3");
  EXPECT_EQ(app.state.EffectPresetList[41], "0005 0999");
  // A user preset never stored sets 500 and the first type.
  studio->echoType = 4;
  // Entry 14 is slot 15, the echo's last user place, empty so far. The read falls back to 500 for
  // the sliders and to type 0, and lights the button of that type.
  studio->ReadString(index("FX_ECHO_COMBOBOX"), 14);
  EXPECT_EQ(skin.scrollers[index("FX_ECHO_TIME")], 500);
  EXPECT_EQ(studio->echoType, 0);
  EXPECT_EQ(skin.states[index("FX_ECHO_EINS")], "active");
  // The lists: factory names, then the user entries.
  const auto& echo = skin.combos[index("FX_ECHO_COMBOBOX")].entries;
  // Ten factory names and five user entries, so User 1 stands at position 10. The all-effects list
  // has ten of each, which puts User 10 at 19.
  ASSERT_EQ(echo.size(), 15u);
  EXPECT_EQ(echo[10], "User 1");
  EXPECT_EQ(skin.combos[index("FX_COMBOBOX_PRESET")].entries.size(), 20u);
  EXPECT_EQ(skin.combos[index("FX_COMBOBOX_PRESET")].entries[19], "User 10");
}

// ---------------------------------------------------------------- effect controls

TEST_F(SampleEditorEffectsTest, SwitchesTypesVoicesAndSlidersReachTheEngine) {
  command("FX_ECHO_DREI");
  EXPECT_EQ(studio->echoType, 2);
  command("FX_REVERB_EINS");
  EXPECT_EQ(studio->reverbType, 0);
  EXPECT_EQ(engineCalls({"EchoSetType", "ReverbSetType"}), (Calls{"EchoSetType,2", "ReverbSetType,0"}));

  command("FX_ECHO_TIME", "250");
  // Slider values are sent divided by 1000, 250 as 0.25; an empty text counts as 0.
  command("FX_ECHO_TIME", "");
  EXPECT_EQ(engineCalls({"EchoSetTime"}), (Calls{"EchoSetTime,0.25", "EchoSetTime,0"}));

  // The first voice switches the harmonizer on through its own command.
  click("FX_HARMONIZER_PLUS7", "active");
  EXPECT_EQ(engineCalls({"AddHarmonizerVoice", "UseHarmonizer", "RemoveHarmonizerVoice"}),
            (Calls{"AddHarmonizerVoice,7", "UseHarmonizer,1"}));
  EXPECT_EQ(mainModule.fxLeds.back(), "fxVoc2");
  // Taking the voice away sends only its removal; the harmonizer itself is not switched off with
  // the last voice.
  click("FX_HARMONIZER_PLUS7", "passive");
  EXPECT_EQ(engineCalls({"AddHarmonizerVoice", "UseHarmonizer", "RemoveHarmonizerVoice"}),
            (Calls{"RemoveHarmonizerVoice,7"}));

  // Time and tune on: use, then the stored tempo and tune.
  click("FX_TIME_ON", "active");
  EXPECT_EQ(engineCalls({"TimeTuneUse", "TimeTuneSetNewRate", "TimeTuneSetTune"}),
            (Calls{"TimeTuneUse,1", "TimeTuneSetNewRate,140", "TimeTuneSetTune,0"}));
  click("FX_EQ_ON", "passive");
  EXPECT_FALSE(studio->equalOn);
  EXPECT_EQ(mainModule.fxLeds.back(), "fxEQ");
  EXPECT_EQ(engineCalls({"EQUse"}), (Calls{"EQUse,0"}));
}

// ---------------------------------------------------------------- power-sweep display

TEST_F(SampleEditorEffectsTest, PowerSweepPointsStandOnTheEnginesCurve) {
  const int32_t display = index("FX_POWERSWEEP_DISPLAY");
  // Reads a knob by display and number. operator[] creates an absent one at 0, 0, which is why the
  // check for a point 24 uses count instead.
  auto point = [&](int32_t i) { return skin.knobs[{display, i}]; };
  // Set up before the engine runs, the points lie on the bottom line: no
  // sweep drawn that the engine does not hold.
  for (int32_t i = 1; i <= 23; ++i) EXPECT_DOUBLE_EQ(point(i).second, 0) << i;
  EXPECT_EQ(skin.knobs.count({display, 24}), 0u);

  // A slider change lays them on the engine's curve, asked once per point.
  command("FX_POWERSWEEP_CUTOFF", "300");
  const Calls asked = engineCalls({"GetSweepSliderValue"});
  ASSERT_EQ(asked.size(), 23u);
  EXPECT_EQ(asked.back(), "GetSweepSliderValue,1,23");
  for (int32_t i = 1; i <= 23; ++i) {
    // 23 points divide the width of 1000 into 24 steps, the first at 41.67 and the last at 958.33,
    // which keeps them off both edges. The height is the engine's value times 1000.
    EXPECT_DOUBLE_EQ(point(i).first, 1000.0 / 24 * i) << i;
    EXPECT_DOUBLE_EQ(point(i).second, 1000 * plat::audioengine::GetSweepSliderValue(i / 23.0, 23)) << i;
  }
  EXPECT_GT(point(1).second, 0);

  // With the engine stopped every point lies on the bottom line.
  world.services().proxy.audioPI = false;
  command("FX_POWERSWEEP_TIME", "800");
  for (int32_t i = 1; i <= 23; ++i) EXPECT_DOUBLE_EQ(point(i).second, 0) << i;
}

TEST_F(SampleEditorEffectsTest, ShowPSPutsThePointsOnASineOfOneRandomHeight) {
  const int32_t display = index("FX_POWERSWEEP_DISPLAY");
  for (int run = 0; run < 2; ++run) {
    studio->ShowPS();
    // Every point: y = h * sin(6 i) + 500, with one height h from 100 to 500.
    double height = 0;
    for (int32_t i = 1; i <= 23; ++i) {
      const auto [x, y] = skin.knobs[{display, i}];
      EXPECT_DOUBLE_EQ(x, 1000.0 / 24 * i) << i;
      // Solves the formula for h. The angles are radians, so sin(6 i) is not 0 for any of these
      // whole numbers; point 11 comes closest, at about -0.027, and the tolerance leaves room for
      // the rounding that such a small divisor enlarges.
      const double h = (y - 500) / std::sin(6.0 * i);
      if (i == 1) height = h;
      EXPECT_NEAR(h, height, 1e-9) << i;
    }
    EXPECT_GE(height, 100);
    // With a height below 500, the sine around 500 stays inside the display's 0 to 1000.
    EXPECT_LT(height, 500);
  }
}

// The Volume slider's places and the gains they stand for: unity where it
// starts, even steps in decibels, silence only at its left end.
TEST_F(SampleEditorEffectsTest, TheVolumeSliderIsAGainInDecibels) {
  // Above the middle, 500 steps make 12 dB, 0.024 each, so 750 is 6. Below it the slope is 0.096 a
  // step: 375 is 125 steps down and gives -12, and 1 is 499 steps down and gives -47.904. Beyond
  // the ends the value is held, 1200 as 1000 and -5 as 0. The -1000 only marks silence, which has
  // no figure in decibels.
  const struct {
    double value, decibels;
  } cases[] = {{500, 0}, {1000, 12}, {750, 6}, {375, -12}, {250, -24}, {1, -47.904}, {-5, -1000}, {1200, 12}};
  for (const auto& c : cases) {
    const double gain = qb_SampleEditor::volumeGain(c.value);
    if (c.decibels <= -1000) {
      EXPECT_EQ(gain, 0.0) << c.value;
    } else {
      EXPECT_NEAR(20 * std::log10(gain), c.decibels, 1e-9) << c.value;
    }
  }
  EXPECT_EQ(qb_SampleEditor::volumeGain(0), 0.0);
}

// ---------------------------------------------------------------- time and tune

TEST_F(SampleEditorEffectsTest, PadPositionsGiveTempoAndTune) {
  struct Case {
    int32_t original;
    double x;
    int32_t rate;
  };
  // The pad's width spans half the original tempo to double, with the original in the middle. The
  // way between is no straight line: at 250 a line from 70 to 140 would give 105, the pad gives
  // 96. Rates are whole numbers.
  const Case cases[] = {{140, 0, 70},     {140, 250, 96}, {140, 500, 140}, {140, 750, 201},
                        {140, 1000, 280}, {120, 250, 82}, {120, 750, 172}, {125, 400, 108}};
  for (const Case& c : cases) EXPECT_EQ(qb_SampleEditor::rateForPadX(c.x, c.original), c.rate) << c.x;
  for (double r : {0.5, 1.0, 2.0}) {
    const auto x = qb_SampleEditor::padXForRatio(r);
    ASSERT_TRUE(x);
    // An original of 1000 makes the whole-number rates fine enough to compare as ratios: 0.5, 1
    // and 2 come out as 500, 1000 and 2000.
    EXPECT_NEAR(qb_SampleEditor::rateForPadX(*x, 1000) / 1000.0, r, 1e-9);
  }
  EXPECT_FALSE(qb_SampleEditor::padXForRatio(0.4));

  // The tune goes to the nearest whole step, halves to the even one: 2.5 gives 2, and -3.5 further
  // down gives -4. Moving the pad also switches time and tune on.
  studio->OrganizeTT(750, 2.5);
  EXPECT_EQ(studio->newRate, 201);
  EXPECT_EQ(studio->newTune, 2);
  EXPECT_EQ(skin.fields[index("FX_WS_NEW_TEXT")], "201");
  EXPECT_EQ(skin.states[index("FX_TIME_ON")], "active");
  // A move of y alone sends only the tune.
  testsupport::ProgramWorld::forgetEngineCalls();
  studio->OrganizeTT(750, -3.5);
  EXPECT_EQ(engineCalls({"TimeTuneSetNewRate", "TimeTuneSetTune"}), (Calls{"TimeTuneSetTune,-4"}));
}

TEST_F(SampleEditorEffectsTest, TypedTemposAndTunesAreClampedAndMoveThePad) {
  struct Case {
    const char* field;
    const char* typed;
    const char* shown;
    double padX, padY;
  };
  // With the original at 140, tempos are held to 70 to 280 and tunes to -12 to 12; text that is no
  // number gives the original tempo, or tune 0. In the last case the original itself becomes 280
  // while the tempo stays 140, half of it, which puts the pad at 0.
  const Case cases[] = {
      {"FX_WS_NEW_TEXT", "300", "280", 1000, 0},    {"FX_WS_NEW_TEXT", "60", "70", 0, 0},
      {"FX_WS_NEW_TEXT", "abc", "140", 500, 0},     {"FX_NEW_TUNE_TEXT", "20", "12", 500, 12},
      {"FX_NEW_TUNE_TEXT", "-20", "-12", 500, -12}, {"FX_NEW_TUNE_TEXT", "", "0", 500, 0},
      {"FX_WS_ORG_TEXT", "400", "280", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    start();
    skin.fields[index(c.field)] = c.typed;
    studio->TakeValues(index(c.field));
    EXPECT_EQ(skin.fields[index(c.field)], c.shown);
    EXPECT_NEAR(studio->padX, c.padX, 1e-6);
    const auto knob = skin.knobs[std::make_pair(index("FX_TIMEANDTUNE"), 1)];
    EXPECT_NEAR(knob.first, c.padX, 1e-6);
    EXPECT_DOUBLE_EQ(studio->padY, c.padY);
    EXPECT_EQ(skin.states[index("FX_TIME_ON")], "active");
  }
}

TEST_F(SampleEditorEffectsTest, AMissingBaseTempoDividesByNothing) {
  // Set before start(), where the studio takes its original tempo; 0 cannot serve as a divisor, so
  // 140 takes its place.
  app.state.BpmBase = 0;
  start();
  EXPECT_EQ(studio->originalRate, 140);
  skin.fields[index("FX_WS_ORG_TEXT")] = "abc";
  studio->TakeValues(index("FX_WS_ORG_TEXT"));
  EXPECT_EQ(studio->originalRate, 140);
  EXPECT_TRUE(std::isfinite(studio->padX));
}

TEST_F(SampleEditorEffectsTest, PadArrowsStepOneUnitWithinTheirBounds) {
  // An arrow lands on a whole step: up from 3.6 is 4, not 4.6. Further down, a step that would
  // pass a bound ends on it, -11.5 at -12.
  studio->padY = 3.6;
  command("FX_UP");
  EXPECT_EQ(studio->padY, 4);
  EXPECT_EQ(studio->newTune, 4);
  studio->padY = 12;
  testsupport::ProgramWorld::forgetEngineCalls();
  command("FX_UP");
  EXPECT_EQ(studio->padY, 12);
  EXPECT_TRUE(engineCalls({"TimeTuneSetTune", "TimeTuneSetNewRate"}).empty());
  studio->padY = -11.5;
  command("FX_DOWN");
  EXPECT_EQ(studio->padY, -12);
  studio->padX = 1000;
  command("FX_RIGHT");
  EXPECT_EQ(studio->padX, 1000);
  command("FX_LEFT");
  EXPECT_EQ(studio->padX, 999);
}

// ---------------------------------------------------------------- all-effects table and its file

TEST(AllFxPresetFile, BytesAreTheTextsColumnByColumnAndReadBackIdentical) {
  // 21 rows by 37 columns make 777 cells. Each is written as a length in two bytes, low byte
  // first, then its characters, and an empty cell still costs its two bytes. The four characters
  // here give 777 x 2 + 4 = 1558 bytes.
  fxstudio::AllFxTable table;
  table[1][0] = "a";
  table[0][1] = "bc";
  table[20][36] = "z";
  const std::string bytes = fxstudio::writeAllFxTable(table);
  ASSERT_EQ(bytes.size(), 777u * 2 + 4);
  // Column 0: rows 0..20, row 1 holds "a".
  EXPECT_EQ(bytes.substr(0, 7), std::string("\0\0\1\0a\0\0", 7));
  // Column 1 starts after column 0's 21 texts.
  EXPECT_EQ(bytes.substr(2 * 21 + 1, 4), std::string("\2\0bc", 4));
  // The last cell, row 20 of column 36, closes the file. The length given to std::string keeps the
  // zero byte, at which a plain literal would end.
  EXPECT_EQ(bytes.substr(bytes.size() - 3), std::string("\1\0z", 3));
  const auto back = fxstudio::readAllFxTable(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(fxstudio::writeAllFxTable(*back), bytes);
  // Short, garbled or too long files are refused whole.
  for (const std::string& bad :
       {bytes.substr(0, bytes.size() - 1), std::string("\xff\xff", 2) + bytes.substr(2), bytes + "x", std::string()})
    EXPECT_FALSE(fxstudio::readAllFxTable(bad));
}

// The columns used here are 9 for the echo time, 12 for its type, 22 for the tune, 28 for the echo
// switch and 33 for the power sweep's list position. Writing collects them from skin and studio;
// reading puts them back into both.
TEST_F(SampleEditorEffectsTest, AUserRowStoresAndAppliesTheWholeSetUp) {
  skin.scrollers[index("FX_ECHO_TIME")] = 321;
  studio->echoType = 3;
  studio->pListIndex = 2;
  skin.states[index("FX_ECHO_ON")] = "active";
  studio->WriteAllFXPreset(12);
  const auto& row = studio->AllFXPresetTable[12];
  EXPECT_EQ(row[9], "321");
  EXPECT_EQ(row[12], "3");
  EXPECT_EQ(row[33], "2");
  EXPECT_EQ(row[28], "active");

  skin.scrollers[index("FX_ECHO_TIME")] = 0;
  studio->echoType = 0;
  studio->pListIndex = 0;
  skin.states[index("FX_ECHO_ON")] = "passive";
  studio->AllFXPresetTable[12][22] = "5";
  skin.sent.clear();
  studio->ReadAllFXPreset(12);
  EXPECT_EQ(skin.scrollers[index("FX_ECHO_TIME")], 321);
  EXPECT_EQ(studio->echoType, 3);
  EXPECT_EQ(studio->pListIndex, 2);
  EXPECT_EQ(skin.states[index("FX_ECHO_ON")], "active");
  EXPECT_EQ(studio->newTune, 5);
  EXPECT_EQ(skin.sent.front(), "UB_LockButton " + std::to_string(index("FX_EQ_ON")));
  // A type beyond 4 is kept but presses no button.
  studio->AllFXPresetTable[13][12] = "7";
  skin.sent.clear();
  studio->ReadAllFXPreset(13);
  EXPECT_EQ(studio->echoType, 7);
  for (const std::string& l : skin.sent) EXPECT_EQ(l.find("FX_ECHO_"), std::string::npos) << l;
}

TEST_F(SampleEditorEffectsTest, TheTableFileRoundTripsAndAGarbledOneIsRefused) {
  studio->AllFXPresetTable[3][7] = "0700";
  studio->SaveAllFXPresets();
  start();
  EXPECT_EQ(studio->AllFXPresetTable[3][7], "0700");
  const auto file = plat::files::toHost(app.state.ProgramFolder + "AllFXPresets.bin");
  // 40 bytes do not even hold the 777 lengths. The reader takes a file whole or not at all, so the
  // table stays empty.
  std::filesystem::resize_file(file, 40);
  start();
  EXPECT_EQ(studio->AllFXPresetTable[3][7], "") << "a cut file is refused";
}

// ---------------------------------------------------------------- settings

TEST_F(SampleEditorEffectsTest, TheStudiosStateSurvivesARestart) {
  skin.scrollers[index("FX_CHORUS_SPEED")] = 640;
  click("FX_ECHO_VIER", "active");
  click("FX_LINKEDFADERS", "active");
  skin.states[index("FX_LINKEDFADERS")] = "active";
  command("FX_EQ_05", "800");
  studio->cListIndex = 7;  // a user row: it is whatever the chorus was set to
  skin.states[index("FX_REVERB_ON")] = "active";
  skin.fields[index("FX_NEW_TUNE_TEXT")] = "-3";
  studio->TakeValues(index("FX_NEW_TUNE_TEXT"));
  // Writes the studio's state into settings group 2, from where start() takes it later. What is
  // changed after this call would not survive the restart.
  studio->GetFXPresetsGlobal();
  EXPECT_EQ(store.GetPersistantValue("fxEchoType", 2), "3");

  skin.scrollers.clear();
  skin.states.clear();
  start();
  EXPECT_EQ(skin.scrollers[index("FX_CHORUS_SPEED")], 640);
  EXPECT_EQ(studio->echoType, 3);
  EXPECT_EQ(skin.states[index("FX_ECHO_VIER")], "active");
  EXPECT_TRUE(studio->eqLinked);
  EXPECT_EQ(studio->eqBands[5].value, 800);
  EXPECT_EQ(studio->cListIndex, 7);
  EXPECT_EQ(skin.states[index("FX_REVERB_ON")], "active");
  EXPECT_EQ(studio->newTune, -3);
}

// A preset list names a factory preset only while its effect's controls
// show that preset's values: at a first start the sliders stand in the middle
// under no preset, and a preset's sliders moved since are no longer it.
TEST_F(SampleEditorEffectsTest, APresetListNamesAFactoryPresetOnlyOverItsOwnValues) {
  struct Case {
    const char* what;
    const char* combo;
    int32_t qb_SampleEditor::*listIndex;
    std::map<std::string, std::string> stored;  // settings of the studio's group
    int32_t shown;                              // the list position named, -1 none
  };
  using S = qb_SampleEditor;
  // The factory texts from SetUp are the measure: the sweep's 0000 0500 1000 0020 matches cut 0,
  // resonance 500, direction 1000 and time 20, so list position 0 is named. With resonance 501, or
  // the echo's type 1 in place of 3, the stored 0 gives way to -1. A user row such as 6 is kept,
  // as it has no fixed values to match.
  const Case cases[] = {
      {"a first start", "FX_POWERSWEEP_COMBOBOX", &S::pListIndex, {}, -1},
      {"a first start", "FX_ECHO_COMBOBOX", &S::eListIndex, {}, -1},
      {"a first start", "FX_CHORUS_COMBOBOX", &S::cListIndex, {}, -1},
      {"the preset's own values",
       "FX_POWERSWEEP_COMBOBOX",
       &S::pListIndex,
       {{"fxSweepPre", "0"}, {"fxSweepCut", "0"}, {"fxSweepRes", "500"}, {"fxSweepDir", "1000"}, {"fxSweepTime", "20"}},
       0},
      {"one slider moved",
       "FX_POWERSWEEP_COMBOBOX",
       &S::pListIndex,
       {{"fxSweepPre", "0"}, {"fxSweepCut", "0"}, {"fxSweepRes", "501"}, {"fxSweepDir", "1000"}, {"fxSweepTime", "20"}},
       -1},
      {"the preset's own values and type",
       "FX_ECHO_COMBOBOX",
       &S::eListIndex,
       {{"fxEchoPre", "0"}, {"fxEchoTime", "250"}, {"fxEchoFeed", "700"}, {"fxEchoVol", "1000"}, {"fxEchoType", "3"}},
       0},
      {"another type",
       "FX_ECHO_COMBOBOX",
       &S::eListIndex,
       {{"fxEchoPre", "0"}, {"fxEchoTime", "250"}, {"fxEchoFeed", "700"}, {"fxEchoVol", "1000"}, {"fxEchoType", "1"}},
       -1},
      {"the preset's own values",
       "FX_CHORUS_COMBOBOX",
       &S::cListIndex,
       {{"fxChorPre", "0"}, {"fxChorSpeed", "5"}, {"fxChorDrive", "999"}},
       0},
      {"a user row", "FX_CHORUS_COMBOBOX", &S::cListIndex, {{"fxChorPre", "6"}, {"fxChorSpeed", "321"}}, 6},
      {"no preset named", "FX_POWERSWEEP_COMBOBOX", &S::pListIndex, {{"fxSweepPre", "-1"}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.combo) + ": " + c.what);
    // Empties the studio's settings group, or keys of an earlier case would count as stored in
    // this one.
    store.SetPersistanceString(2, "");
    for (const auto& [key, value] : c.stored) store.SetPersistantValue(2, key, value);
    skin.scrollers.clear();
    skin.states.clear();
    skin.combos.clear();
    for (int i = 1; i <= 21; ++i) skin.scrollers[index("FX_EQ_" + plat::text::zeroPadded(i, 2))] = 500;
    for (const char* slider :
         {"FX_POWERSWEEP_CUTOFF", "FX_POWERSWEEP_RESONANCE", "FX_POWERSWEEP_SWEEPDIR", "FX_POWERSWEEP_TIME",
          "FX_ECHO_TIME", "FX_ECHO_FEEDBACK", "FX_ECHO_VOLUME", "FX_CHORUS_SPEED", "FX_CHORUS_DRIVE"})
      skin.scrollers[index(slider)] = 500;
    // The first pass saves what it found at its end, and the second starts from that. A dropped
    // preset must then still be -1 and a named one still named.
    for (int pass = 1; pass <= 2; ++pass) {  // and at the start after
      SCOPED_TRACE(pass);
      start();
      const kit::Combo& combo = skin.combos[index(c.combo)];
      EXPECT_EQ((*studio).*c.listIndex, c.shown);
      EXPECT_EQ(combo.selected, c.shown);
      EXPECT_EQ(combo.text, c.shown < 0 ? std::string() : combo.entries.at(std::size_t(c.shown)));
      studio->GetFXPresetsGlobal();
    }
  }
}

}  // namespace
