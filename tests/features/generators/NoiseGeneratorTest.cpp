// The noise generator's controller against the test kit's recording skin: what its
// commands send to the step synthesizer, the set files, RANDOM and PERMUTATE,
// and the recording's transport.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "features/generators/NoisePresetFile.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/analogsynth/AnalogSynth.h"
#include "platform/analogsynth/StepSynth.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/text/Text.h"
#include "support/kit/FeatureWorld.h"
#include "support/program/ProgramWorld.h"

namespace {

namespace as = plat::analogsynth;

// The zero padding matches the element names: two(7) gives "07" as in NG_07_16TH, and two(25)
// gives "25".
std::string two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// The scene's element names in the order the skin lists them (the keys at consecutive indexes).
std::vector<std::string> sceneNames() {
  std::vector<std::string> n = {"NG_PLAY", "NG_STOP"};
  for (int s = 1; s <= 16; ++s) n.push_back("NG_" + two(s) + "_16TH");
  for (const char* x : {"NG_MOD1", "NG_MOD2", "NG_MOD3", "NG_MOD4", "NG_RANDOM", "NG_PERMUTATE", "NG_RECORD"})
    n.push_back(x);
  for (int k = 1; k <= 25; ++k) n.push_back("NG_KEY_" + two(k));
  for (const char* x : {"NG_WAVE1_PITCH", "NG_WAVE2_PITCH", "NG_PHASE", "NG_BALANCE", "NG_TRIGGER"}) n.push_back(x);
  for (int s = 1; s <= 16; ++s) n.push_back("NG_" + two(s) + "_16TH_SCROLL");
  for (const char* x : {"NG_CUT_OFF", "NG_D_TUNE", "NG_PROGRESS", "NG_BACKGROUND", "NG_MATRIX", "NG_TAKTLEISTE",
                        "NG_INTENSITY_AND_PITCH", "NG_LENGTH_COMBO"})
    n.push_back(x);
  return n;
}

// A test acts through click(), turn() or a direct call, then reads synth(), the skin's records or
// the controller's own fields. The controller is a member here while app comes from a base class,
// so the controller is destroyed before the app it was built from.
class NoiseGenerator : public ::testing::Test, public kit::FeatureWorld {
 protected:
  void SetUp() override {
    // The synthesizer is reached through free functions, so its state is shared by the whole
    // process; without this reset a test could start with the sound or recording of the one
    // before.
    as::reset();
    // index() finds elements by these names, so they must stand before the ranges are set and the
    // controller is built.
    skin.names = sceneNames();
    // The step-length scrollers hold 0..5, the knobs 0..1000; the matrix has 16 steps of 25 keys.
    skin.range = kit::Range{};
    for (int s = 1; s <= 16; ++s) skin.ranges[index("NG_" + two(s) + "_16TH_SCROLL")] = {0, 5};
    skin.matrixSize = {16, 25};
    app.state.ProgramFolder = "C:\\Quelbo\\Morvel4\\Program\\";
    EXPECT_TRUE(plat::files::createFolder("C:\\Quelbo"));
    EXPECT_TRUE(plat::files::createFolder("C:\\Quelbo\\NOISESAV"));
    noise = std::make_unique<qb_NoiseGenerator>(app);
    // turn() moves a scroller in the skin and expects the synthesizer to follow, which needs the
    // skin to pass its commands on to the controller.
    skin.sendTo(noise.get());
    noise->FirstInit();
  }
  void TearDown() override { as::reset(); }
  const as::SynthParams& synth() { return as::currentParams(); }
  // Lit cells are {step, row} pairs. Row 1 is the highest pitch, so rows and pitches convert by
  // subtracting from 26: pitch 21 is row 5.
  std::set<std::pair<int32_t, int32_t>>& cells() { return skin.cells[index("NG_MATRIX")]; }
  // Where the pad's knob was put; (-1, -1) while it was never put.
  std::pair<double, double> pad() {
    // A lookup by find() leaves the map as it is; operator[] would add an entry at (0, 0), and a
    // knob that was not put would then look as if it had been.
    const auto it = skin.knobs.find({index("NG_INTENSITY_AND_PITCH"), 1});
    return it != skin.knobs.end() ? it->second : std::pair<double, double>{-1, -1};
  }
  // A click that leaves the button in that state, as the element does.
  void click(const std::string& name, const char* stateAfter = "") {
    // The state has to be set before the command, because the command carries an empty value and
    // the controller must learn on or off from the button.
    skin.states[index(name)] = stateAfter;
    noise->TakeCommand("CMD", "", name, index(name), "");
  }
  void turn(const std::string& name, double v) { skin.SetScrollerValue(index(name), v); }
  // Fills the controller's 1-based step arrays from 0-based vectors. Nothing is sent to the
  // synthesizer here; it learns the pattern from the next command that sends it.
  void setPattern(const std::vector<int32_t>& pitches, const std::vector<double>& lengths) {
    for (int s = 1; s <= 16; ++s) {
      noise->stepPitch[std::size_t(s)] = pitches[std::size_t(s - 1)];
      noise->stepLength[std::size_t(s)] = lengths[std::size_t(s - 1)];
    }
  }

  std::unique_ptr<qb_NoiseGenerator> noise;
};

TEST_F(NoiseGenerator, KnobsButtonsAndStepScrollersReachTheSynthesizer) {
  const struct {
    const char* element;
    double value;
    int32_t as::SynthParams::*field;
    int32_t expected;
  } knobs[] = {
      {"NG_WAVE1_PITCH", 500, &as::SynthParams::saw1, 6},     {"NG_WAVE1_PITCH", 501, &as::SynthParams::saw1, 7},
      {"NG_WAVE1_PITCH", 1000, &as::SynthParams::saw1, 12},   {"NG_WAVE2_PITCH", 0, &as::SynthParams::saw2, 1},
      {"NG_PHASE", 500, &as::SynthParams::phaseShift, 32768}, {"NG_BALANCE", 1000, &as::SynthParams::balance, 65535},
      {"NG_TRIGGER", 100, &as::SynthParams::ampModPeriod, 3}, {"NG_TRIGGER", 1000, &as::SynthParams::ampModPeriod, 16},
      {"NG_CUT_OFF", 250, &as::SynthParams::cutOff, 16384},   {"NG_D_TUNE", 735, &as::SynthParams::detune, 74},
      {"NG_D_TUNE", 725, &as::SynthParams::detune, 72},
  };
  // The rows pin the rounding. A wave pitch has 12 stages and rounds up: 500 * 12 / 1000 is 6,
  // while 501 gives 6.012 and so 7. Detune is a tenth with halves going to the even number: 73.5
  // becomes 74, 72.5 becomes 72. The trigger counts from 1: 1000 gives 1 + 15 = 16.
  for (const auto& k : knobs) {
    turn(k.element, k.value);
    EXPECT_EQ(synth().*k.field, k.expected) << k.element << " at " << k.value;
  }
  const struct {
    const char* button;
    as::MixMode mode;
  } modes[] = {{"NG_MOD2", as::MixMode::Ring},
               {"NG_MOD4", as::MixMode::Noise},
               {"NG_MOD3", as::MixMode::Sync},
               {"NG_MOD1", as::MixMode::Mix}};
  // Mix is also the mode after a reset, so NG_MOD1 comes last: it has to bring the mode back from
  // Sync and cannot pass by doing nothing.
  for (const auto& m : modes) {
    click(m.button, "active");
    EXPECT_EQ(synth().mode, m.mode) << m.button;
  }
  const struct {
    const char* value;
    int32_t length;
    double stored;
  } lengths[] = {{"0", 1000, 0}, {"1", 2000, 1}, {"2", 4000, 2}, {"3", 8000, 3}, {"4", 16000, 4}, {"5", 16000, 4}};
  // Stage n means 1000 * 2^n, so 3 gives 8000. The scroller reaches 5 but the length ends at stage
  // 4, and the controller stores the held value. Step 7 is index 6 in the synthesizer, which
  // counts from 0.
  for (const auto& l : lengths) {
    noise->TakeCommand("CMD", "", "NG_07_16TH_SCROLL", index("NG_07_16TH_SCROLL"), l.value);
    EXPECT_EQ(synth().length[6], l.length) << l.value;
    EXPECT_EQ(noise->stepLength[7], l.stored) << l.value;
  }
}

TEST_F(NoiseGenerator, MatrixCellsSetOnePitchPerStepAndThePadSendsOnlyChanges) {
  const struct {
    int32_t x, y, status, pitch;
  } cells[] = {{1, 1, 1, 25}, {1, 13, 1, 13}, {1, 20, 0, 13}, {1, 13, 0, 0}, {16, 25, 1, 1}, {3, 12, 9, 14}};
  // The rows build on each other. Step 1 gets row 13, which is pitch 13; clearing row 20 then
  // changes nothing, because that cell is not the step's note; clearing row 13 silences the step
  // with 0. Status 9 is 8 + 1 and counts as on, so further bits do not matter.
  for (const auto& c : cells) {
    noise->MatrixEvent("NG_MATRIX", index("NG_MATRIX"), c.x, c.y, c.status, 0);
    EXPECT_EQ(noise->stepPitch[std::size_t(c.x)], c.pitch);
    EXPECT_EQ(synth().pitch[std::size_t(c.x - 1)], c.pitch);
  }
  // The first value goes to the intensity, the second to the pitch modulation, both scaled by
  // 32768 / 1000: 500 gives 16384.
  noise->OrganizeTT(1000, 500);
  EXPECT_EQ(synth().intensity, 32768);
  EXPECT_EQ(synth().pitchMod, 16384);
  // The 5 is set behind the controller's back. If the repeated move were sent, it would overwrite
  // the 5 with 32768.
  as::fnSetIntensityAmount(5);  // a pad move to the same value sends nothing
  noise->OrganizeTT(1000, 500);
  EXPECT_EQ(synth().intensity, 5);
}

TEST_F(NoiseGenerator, AKeyLightsAlone) {
  // An earlier key is lit first, so the click must put it out as well as light its own.
  skin.states[index("NG_KEY_03")] = "active";
  click("NG_KEY_07", "active");
  for (int k = 1; k <= 25; ++k) EXPECT_EQ(skin.states[index("NG_KEY_" + two(k))], k == 7 ? "active" : "passive") << k;
}

TEST_F(NoiseGenerator, RandomPatternsStayOnTheScaleAndSilenceTheStepsUnderLongNotes) {
  // RandomPattern() draws from this table, and SecondInit(), which also leaves it filled, is not
  // run in this test. The table holds rows, hence the 26 - row to get pitches.
  noise->InitScaleTable();
  std::set<int32_t> scale;
  for (int i = 1; i <= 15; ++i) scale.insert(26 - noise->scaleTable[std::size_t(i)]);
  std::set<int32_t> seen;
  // The patterns are random, so many runs are needed to check the rules widely and to meet the
  // rare outermost notes collected in seen.
  for (int run = 0; run < 400; ++run) {
    noise->RandomPattern();
    EXPECT_EQ(noise->stepPitch[1], 13);
    int silentLeft = 0;
    for (int s = 1; s <= 16; ++s) {
      const double len = noise->stepLength[std::size_t(s)];
      const int32_t p = noise->stepPitch[std::size_t(s)];
      ASSERT_GE(len, 1);
      ASSERT_LE(len, 4);
      EXPECT_EQ(synth().pitch[std::size_t(s - 1)], p);
      if (silentLeft > 0) {
        ASSERT_EQ(p, 0) << "step " << s;
        --silentLeft;
        continue;
      }
      ASSERT_TRUE(scale.count(p)) << "pitch " << p << " at step " << s;
      seen.insert(p);
      // Length 3 covers one step after its own and length 4 three. A 4 at step 5 silences steps 6,
      // 7 and 8, and step 9 must sound again. Near the end the count may stay unspent: a 4 at step
      // 15 has just step 16 left to silence.
      silentLeft = len == 3 ? 1 : len == 4 ? 3 : 0;
      EXPECT_TRUE(cells().count({s, 26 - p}));
    }
  }
  // The outermost notes of the scale do come (spread 8 reaches them).
  EXPECT_TRUE(seen.count(25) || seen.count(1));
}

TEST_F(NoiseGenerator, PermutationKeepsTheOrderThePitchesAndEachNotesLength) {
  const struct {
    const char* what;
    std::vector<int32_t> pitches;
    // True where the notes have no room to move: no notes, a single one, which is also the first
    // and keeps its place, or sixteen. False claims no movement, since a random result may equal
    // the start.
    bool stays;
  } cases[] = {
      {"none", std::vector<int32_t>(16, 0), true},
      {"one", {0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {"two", {5, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}, false},
      {"some", {1, 0, 3, 0, 0, 6, 0, 0, 0, 10, 0, 12, 0, 0, 0, 16}, false},
      {"all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, true},
  };
  for (const auto& c : cases) {
    for (int run = 0; run < 50; ++run) {
      std::vector<double> lengths;
      // The lengths run through 2, 3, 4, 1 by step, so a length that failed to travel with its
      // pitch shows up. In "some", pitches 1, 3 and 6 carry 2, 4 and 3.
      for (int s = 1; s <= 16; ++s) lengths.push_back(c.pitches[std::size_t(s - 1)] != 0 ? (s % 4) + 1.0 : 0.0);
      setPattern(c.pitches, lengths);
      // Gaps are left out of the list, so comparing it with the one taken afterwards checks order,
      // pitches and lengths but not positions.
      std::vector<std::pair<int32_t, double>> before;
      int first = 0;
      for (int s = 1; s <= 16; ++s)
        if (c.pitches[std::size_t(s - 1)] != 0) {
          before.push_back({c.pitches[std::size_t(s - 1)], lengths[std::size_t(s - 1)]});
          if (first == 0) first = s;
        }
      noise->PermutatePattern();
      std::vector<std::pair<int32_t, double>> after;
      int firstAfter = 0;
      for (int s = 1; s <= 16; ++s) {
        const int32_t p = noise->stepPitch[std::size_t(s)];
        if (p != 0) {
          after.push_back({p, noise->stepLength[std::size_t(s)]});
          if (firstAfter == 0) firstAfter = s;
        } else {
          EXPECT_EQ(noise->stepLength[std::size_t(s)], 0.0) << c.what << ": an empty place keeps an empty length";
        }
        EXPECT_EQ(synth().pitch[std::size_t(s - 1)], p) << c.what;
        if (c.stays) {
          EXPECT_EQ(p, c.pitches[std::size_t(s - 1)]) << c.what;
        }
      }
      ASSERT_EQ(after, before) << c.what;  // order, pitches and lengths
      EXPECT_EQ(firstAfter, first) << c.what;
    }
  }
}

TEST_F(NoiseGenerator, ASetSavedAndLoadedBringsBackTheSoundAndThePattern) {
  const std::string path = "C:\\Quelbo\\NOISESAV\\mine.qbm";
  click("NG_MOD3", "active");
  turn("NG_WAVE1_PITCH", 300);
  turn("NG_CUT_OFF", 800);
  turn("NG_TRIGGER", 400);
  noise->OrganizeTT(250, 750);
  noise->MatrixEvent("NG_MATRIX", index("NG_MATRIX"), 2, 5, 1, 0);
  turn("NG_02_16TH_SCROLL", 3);
  // Pressed before saving, so the 0 found in the file comes from the save itself and not from a
  // button that was off anyway.
  skin.states[index("NG_RANDOM")] = "active";
  noise->SaveNoisyPresets(path, true);
  // The saved path becomes the remembered set, under the same key from which SecondInit() picks
  // its set at start-up.
  EXPECT_EQ(store.GetPersistantValue("ngDef", 2), path);
  std::string bytes;
  ASSERT_TRUE(plat::files::readAll(path, bytes));
  ASSERT_EQ(bytes.size(), noiseset::kPatternBytes);
  EXPECT_EQ(noiseset::decode(bytes)->flags[noiseset::Random], 0) << "RANDOM is never stored as on";

  // Everything changed, then the set loaded again.
  skin.states.clear();
  turn("NG_WAVE1_PITCH", 0);
  turn("NG_CUT_OFF", 0);
  turn("NG_TRIGGER", 0);
  noise->OrganizeTT(0, 0);
  noise->MatrixEvent("NG_MATRIX", index("NG_MATRIX"), 2, 5, 0, 0);
  as::fnSetMixerMode(0);
  // Both flags are needed for a full load: setFlag lets the sound settings in, patFlag the
  // pattern.
  noise->setFlag = noise->patFlag = true;
  noise->LoadNoisyPresets(path);
  EXPECT_EQ(synth().mode, as::MixMode::Sync);
  EXPECT_EQ(skin.states[index("NG_RANDOM")], "") << "RANDOM is not pressed by a load";
  EXPECT_EQ(skin.scrollers[index("NG_WAVE1_PITCH")], 300);
  EXPECT_EQ(synth().cutOff, 52428);
  EXPECT_EQ(pad(), (std::pair<double, double>{250, 750}));
  EXPECT_EQ(synth().intensity, 8192);
  // Row 5 was lit, and 26 - 5 is pitch 21.
  EXPECT_EQ(noise->stepPitch[2], 21);
  EXPECT_TRUE(cells().count({2, 5}));
  EXPECT_EQ(synth().length[1], 8000);
  EXPECT_EQ(synth().ampModPeriod, 7);
}

TEST_F(NoiseGenerator, TheLoadFlagsChooseWhatASetChanges) {
  const std::string path = "C:\\Quelbo\\NOISESAV\\flags.qbm";
  noiseset::NoisePreset p;
  p.flags[noiseset::Mod2] = 1;
  p.knobs[noiseset::CutOff] = 1000;
  p.padTime = 600;
  p.padTune = 400;
  p.stepPitch[4] = 9;
  // The file's lengths count from 0 and its pitches by step number, so this is the length of step
  // 4, the step that got pitch 9 above.
  p.stepLength[3] = 1;
  ASSERT_TRUE(plat::files::writeAll(path, noiseset::encode(p, true)));
  noise->setFlag = false;
  noise->patFlag = true;
  noise->LoadNoisyPresets(path);
  EXPECT_EQ(synth().mode, as::MixMode::Mix) << "no sound settings";
  EXPECT_NE(synth().cutOff, 65535);
  EXPECT_EQ(noise->padTime, 600) << "the pad pair is taken in every case";
  EXPECT_EQ(noise->padTune, 400);
  // The stored pair is taken over, but without the sound settings the knob on the surface is not
  // moved.
  EXPECT_EQ(pad().first, -1);
  EXPECT_EQ(noise->stepPitch[4], 9);
  EXPECT_EQ(synth().length[3], 2000);

  noise->setFlag = true;
  noise->patFlag = false;
  // Clears the 9 left by the first load, which would otherwise look like a pattern loaded now.
  noise->stepPitch[4] = 0;
  noise->LoadNoisyPresets(path);
  EXPECT_EQ(synth().mode, as::MixMode::Ring);
  EXPECT_EQ(noise->stepPitch[4], 0) << "no pattern";
}

TEST_F(NoiseGenerator, ASoundOnlySetOverOneWithPatternKeepsItsOldPatternBytes) {
  const std::string path = "C:\\Quelbo\\NOISESAV\\over.qbm";
  noiseset::NoisePreset old;
  old.stepPitch[1] = 11;
  ASSERT_TRUE(plat::files::writeAll(path, noiseset::encode(old, true)));
  // Saving without the pattern rewrites the first 100 bytes, flag included, and leaves the file at
  // its 304 bytes.
  noise->SaveNoisyPresets(path, false);
  std::string bytes;
  ASSERT_TRUE(plat::files::readAll(path, bytes));
  ASSERT_EQ(bytes.size(), noiseset::kPatternBytes);
  EXPECT_EQ(bytes.substr(100), noiseset::encode(old, true).substr(100));
  // Differs from the 11 still standing in the old pattern bytes, so reading them in spite of the
  // flag would be noticed.
  noise->stepPitch[1] = 3;
  noise->LoadNoisyPresets(path);
  EXPECT_EQ(noise->stepPitch[1], 3) << "the flag says no pattern";
}

TEST_F(NoiseGenerator, AShortOrGarbledSetIsRefusedAndTheCurrentSoundKept) {
  turn("NG_CUT_OFF", 500);
  noise->MatrixEvent("NG_MATRIX", index("NG_MATRIX"), 1, 13, 1, 0);
  // A refused file must not become the remembered set, or the next start would ask for it again.
  store.SetPersistantValue(2, "ngDef", "C:\\Quelbo\\NOISESAV\\good.qbm");
  noiseset::NoisePreset p;
  p.flags[noiseset::Mod4] = 1;
  p.knobs[noiseset::CutOff] = 1000;
  const std::string full = noiseset::encode(p, true);
  // The first is shorter than the 100-byte sound part, the second announces a pattern but lacks
  // 104 of its bytes, and the third has full length but its doubles are NaN, as all their bits are
  // set.
  for (const std::string& bytes : {full.substr(0, 60), full.substr(0, 200), std::string(304, '\xff')}) {
    ASSERT_TRUE(plat::files::writeAll("C:\\Quelbo\\NOISESAV\\bad.qbm", bytes));
    noise->LoadNoisyPresets("C:\\Quelbo\\NOISESAV\\bad.qbm");
    EXPECT_EQ(synth().mode, as::MixMode::Mix);
    EXPECT_EQ(synth().cutOff, 32768);
    EXPECT_EQ(noise->stepPitch[1], 13);
    EXPECT_EQ(store.GetPersistantValue("ngDef", 2), "C:\\Quelbo\\NOISESAV\\good.qbm");
  }
}

TEST_F(NoiseGenerator, StartUpLoadsTheRememberedSetOrTheStartSet) {
  noiseset::NoisePreset start;
  start.stepPitch[1] = 17;
  ASSERT_TRUE(plat::files::writeAll("C:\\Quelbo\\NOISESAV\\startset.qbm", noiseset::encode(start, true)));
  // The remembered file was not created, so SecondInit() has to fall back to startset.qbm with its
  // pitch 17.
  store.SetPersistantValue(2, "ngDef", "C:\\Quelbo\\NOISESAV\\deleted.qbm");
  noise->SecondInit();
  EXPECT_TRUE(noise->fnLoaded);
  EXPECT_TRUE(noise->setFlag && noise->patFlag);
  EXPECT_EQ(noise->stepPitch[1], 17);
  EXPECT_EQ(skin.combos[index("NG_LENGTH_COMBO")].entries,
            (std::vector<std::string>{"T_01_BAR", "T_02_BAR", "T_04_BAR", "T_08_BAR", "T_16_BAR"}));
  EXPECT_EQ(noise->scaleTable[8], 13);
}

TEST_F(NoiseGenerator, ProgressPhasesFollowTheBarCountAndTheRecordingEndsAtItsLength) {
  // The progress picture has a run of phases for each bar count, and these are where the runs
  // begin: one bar uses 1 to 5, two bars start at 6.
  const int32_t first[] = {1, 6, 15, 32, 65};
  for (int i = 0; i < 5; ++i) {
    noise->barListIndex = i;
    noise->CalcScrollValues();
    EXPECT_EQ(noise->minVal, first[i]);
    EXPECT_EQ(skin.phases[index("NG_PROGRESS")], first[i]);
    // The list index is a power of two: 0 is one bar, 4 is 16 bars.
    EXPECT_EQ(noise->absLength, (1 << i) * as::kFramesPerBar);
  }
  // One bar, half recorded: phase 3; the whole bar ends the recording.
  noise->barListIndex = 0;
  noise->CalcScrollValues();
  as::fnSetStepPitch(1, 13);
  skin.states[index("NG_RECORD")] = "active";
  click("NG_PLAY", "active");
  EXPECT_TRUE(noise->rec);
  // Two steps of 1000 make one bar. Half of it stands at 1 + 4 / 2 = phase 3, the end at phase 5.
  plat::clock::advance(1000);
  noise->ShowNoiseRecordProgress();
  EXPECT_EQ(skin.phases[index("NG_PROGRESS")], 3);
  EXPECT_TRUE(noise->rec);
  plat::clock::advance(1000);
  noise->ShowNoiseRecordProgress();
  EXPECT_EQ(skin.phases[index("NG_PROGRESS")], 5);
  EXPECT_FALSE(noise->rec);
  EXPECT_FALSE(noise->matrixPlay) << "STOP was pushed";
  EXPECT_EQ(skin.states[index("NG_RECORD")], "passive");
}

TEST_F(NoiseGenerator, SpaceStartsOrEndsARecordingAndNeverLosesOne) {
  const struct {
    const char* what;
    bool playing, armed;
    bool playsAfter, recordsAfter;
  } cases[] = {
      {"idle", false, false, true, true},
      {"armed", false, true, true, true},
      {"recording", true, true, false, false},
      {"playing unarmed", true, false, true, true},
  };
  for (const auto& c : cases) {
    // The rows share one controller, so the synthesizer, the controller's flags and both buttons
    // are put into an agreeing state before the key event.
    as::reset();
    noise->matrixPlay = c.playing;
    noise->rec = c.playing && c.armed;
    if (c.playing) as::fnPlay();
    skin.states[index("NG_PLAY")] = c.playing ? "active" : "passive";
    skin.states[index("NG_RECORD")] = c.armed ? "active" : "passive";
    noise->OrganizeKeyEvent();
    EXPECT_EQ(as::isPlaying(), c.playsAfter) << c.what;
    EXPECT_EQ(noise->rec, c.recordsAfter) << c.what;
    EXPECT_EQ(as::isRecording(), c.recordsAfter) << c.what;
    // A recording must end with its name dialog: STOP finds the pattern playing.
    if (c.recordsAfter) {
      EXPECT_TRUE(noise->matrixPlay) << c.what;
    }
  }
}

// Its one key, Ctrl+Space, is the key event that starts a recording; a
// release, Space alone or with Shift, and other Ctrl keys are not its own.
TEST_F(NoiseGenerator, CtrlSpaceIsItsOnlyKey) {
  namespace vk = plat::gui::vk;
  struct Case {
    int16_t code, shift;
    bool down, taken;
  } cases[] = {
      {vk::Space, 2, false, false}, {vk::Space, 0, true, false}, {vk::Space, 1, true, false},
      {'S', 2, true, false},        {vk::Space, 2, true, true},
  };
  // Nothing is reset between rows, so the taken key stands last; before it, the recording must
  // still be off after each refused key.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " shift " + std::to_string(c.shift) + (c.down ? " down" : " up"));
    EXPECT_EQ(noise->TakeKey(c.code, c.shift, c.down), c.taken);
    EXPECT_EQ(as::isRecording(), c.taken);
    EXPECT_EQ(noise->rec, c.taken);
  }
}

TEST_F(NoiseGenerator, StopDuringARecordingDropsItAndTheNextPlayRecordsAgain) {
  skin.states[index("NG_RECORD")] = "active";
  click("NG_PLAY", "active");
  ASSERT_TRUE(noise->rec);
  click("NG_STOP");
  EXPECT_FALSE(noise->rec);
  EXPECT_FALSE(as::isPlaying());
  // A stop by hand leaves RECORD armed, unlike a recording that reaches its full length, which
  // puts the button out. That is why the next PLAY records again.
  EXPECT_EQ(skin.states[index("NG_RECORD")], "active");
  click("NG_PLAY", "active");
  EXPECT_TRUE(noise->rec);
  EXPECT_TRUE(as::isRecording());
  click("NG_RECORD", "passive");  // ends unsaved, the pattern plays on
  EXPECT_FALSE(noise->rec);
  EXPECT_FALSE(as::isRecording());
  EXPECT_TRUE(as::isPlaying());
}

TEST_F(NoiseGenerator, ANameAnswerWritesTheRecordingWhereTheUserSaidAndNothingWithoutOne) {
  const struct {
    const char* typed;
    const char* file;  // "" for a name no file can have: asked again, nothing written
  } cases[] = {{"", "moph_001.wav"},
               {"MOPH_001.WAV", "moph_001.wav"},
               {"deep", "deep.wav"},
               {"a:b?", "a:b?.wav"},
               {"sub\\x", ""}};
  for (const auto& c : cases) {
    // For a refused name this is the proposed path, so the check below also shows that nothing was
    // written there instead.
    const std::string target = std::string("C:\\Quelbo\\NOISESAV\\") + (*c.file ? c.file : "moph_001.wav");
    as::reset();
    noise->recordPath = "C:\\Quelbo\\NOISESAV\\moph_001.wav";
    noise->DLT001_SampleName_Answer(1, c.typed);  // nothing recorded: nothing written
    EXPECT_FALSE(plat::files::fileExists(target)) << c.typed;
    EXPECT_EQ(noise->recordSampleIndex, 0) << c.typed;
    as::fnSetStepPitch(1, 13);
    as::fnPlay();
    as::fnStartRecord();
    plat::clock::advance(500);
    // Set again because an answer can change recordPath, and the second one must start from the
    // proposal.
    noise->recordPath = "C:\\Quelbo\\NOISESAV\\moph_001.wav";
    noise->DLT001_SampleName_Answer(1, c.typed);
    EXPECT_EQ(plat::files::fileExists(target), *c.file != 0) << c.typed;
    EXPECT_EQ(noise->recordPath, *c.file ? target : "C:\\Quelbo\\NOISESAV\\moph_001.wav") << c.typed;
    // The first two rows share a file, which must be gone before the next row expects none.
    // Deleting a file that does not exist also has to answer true, as the refused name shows.
    EXPECT_TRUE(plat::files::deleteFile(target));
  }
}

}  // namespace
