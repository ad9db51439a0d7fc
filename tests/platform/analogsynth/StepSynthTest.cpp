/*
 * Checks the synth's sound by rendering it straight into memory, with no clock, transport or files
 * involved. The first tests pin down the arithmetic from pitch numbers to hertz and from steps and
 * note lengths to frames. The later ones fill a SynthParams, render a bar, a loop or a single
 * note, and measure the loudness of chosen steps or compare whole renders sample for sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/analogsynth/StepSynth.h"

namespace {

namespace as = plat::analogsynth;

// Root mean square of the left channel over frames [from, to).
double leftRms(const std::vector<float>& s, int64_t from, int64_t to) {
  double sum = 0;
  for (int64_t i = from; i < to; ++i) sum += double(s[std::size_t(i) * 2]) * s[std::size_t(i) * 2];
  // An empty range gives 0 instead of a division by zero.
  return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

std::vector<float> render(const as::SynthParams& p, int64_t frames) {
  // A new synth for each call, so no oscillator or filter state carries over from one render to
  // the next and two results differ only through their parameters.
  as::StepSynth synth(p);
  std::vector<float> out(std::size_t(frames) * 2);
  synth.render(out.data(), frames);
  return out;
}

int64_t step(int n) { return as::stepStartFrame(n); }

TEST(StepSynth, PitchesAreSemitonesFromCTwoOctavesBelowMiddleC) {
  const struct {
    int pitch;
    // Each semitone multiplies by the twelfth root of 2 from pitch 1: pitch 13 is twice 65.406 Hz,
    // pitch 25 four times, and pitch 10, nine semitones up, is 110 Hz.
    double hz;
  } cases[] = {{1, 65.406}, {13, 130.813}, {25, 261.626}, {10, 110.0}};
  for (const auto& c : cases) EXPECT_NEAR(as::pitchFrequency(c.pitch), c.hz, 0.01) << c.pitch;
}

TEST(StepSynth, StepsAndGatesFollowTheBar) {
  EXPECT_EQ(step(0), 0);
  EXPECT_EQ(step(16), as::kFramesPerBar);
  // Going past 16 shows that step numbers keep counting in later bars and do not wrap. The last
  // frame before the next step must still belong to step n.
  for (int n = 0; n < 40; ++n) {
    EXPECT_EQ(as::stepAtFrame(step(n)), n);
    EXPECT_EQ(as::stepAtFrame(step(n + 1) - 1), n);
  }
  const struct {
    int32_t length;
    double steps;
  } gates[] = {{1000, 0.25}, {2000, 0.5}, {4000, 1}, {8000, 2}, {16000, 4}};
  for (const auto& g : gates)
    EXPECT_NEAR(double(as::gateFrames(g.length)), g.steps * as::kFramesPerStep, 1.0) << g.length;
}

TEST(StepSynth, ASilentPatternIsSilentAndANoteSoundsForItsLength) {
  as::SynthParams silent;
  EXPECT_EQ(leftRms(render(silent, as::kFramesPerBar), 0, as::kFramesPerBar), 0.0);

  const struct {
    int32_t length;
    int soundingSteps;  // steps that sound; the next ones are silent after the release
  } cases[] = {{4000, 1}, {8000, 2}, {16000, 4}};
  for (const auto& c : cases) {
    as::SynthParams p;
    p.pitch[0] = 13;
    p.length[0] = c.length;
    const auto out = render(p, as::kFramesPerBar);
    for (int s = 0; s < c.soundingSteps; ++s)
      EXPECT_GT(leftRms(out, step(s), step(s + 1)), 0.01) << c.length << " step " << s;
    // The release is over well within half a step.
    EXPECT_LT(leftRms(out, step(c.soundingSteps) + int64_t(as::kFramesPerStep / 2), step(c.soundingSteps + 1)), 1e-4)
        << c.length;
  }
}

TEST(StepSynth, TheSoundControlsChangeWhatIsHeard) {
  as::SynthParams base;
  // Notes on every other step, with pitches 1, 3, 5 and so on up to 15.
  for (int s = 0; s < 16; s += 2) base.pitch[std::size_t(s)] = 1 + s;
  base.saw2 = 8;
  const auto reference = render(base, as::kFramesPerBar);
  const auto differs = [&](auto set, const char* what) {
    as::SynthParams p = base;
    set(p);
    // Vectors compare sample by sample, so a single changed value is enough to count as a
    // difference.
    EXPECT_NE(render(p, as::kFramesPerBar), reference) << what;
  };
  differs([](as::SynthParams& p) { p.mode = as::MixMode::Ring; }, "ring");
  differs(
      [](as::SynthParams& p) {
        p.mode = as::MixMode::Sync;
        // The same value as in base, so only the mode sets this case apart from the reference.
        p.saw2 = 8;
      },
      "sync");
  differs([](as::SynthParams& p) { p.mode = as::MixMode::Noise; }, "noise");
  differs([](as::SynthParams& p) { p.saw1 = 5; }, "saw 1");
  differs([](as::SynthParams& p) { p.saw2 = 12; }, "saw 2");
  differs([](as::SynthParams& p) { p.phaseShift = 30000; }, "phase");
  differs([](as::SynthParams& p) { p.balance = 0; }, "balance");
  differs([](as::SynthParams& p) { p.detune = 100; }, "detune");
  differs([](as::SynthParams& p) { p.intensity = 32768; }, "intensity");
  differs([](as::SynthParams& p) { p.pitchMod = 32768; }, "pitch mod");
  differs(
      [](as::SynthParams& p) {
        p.intensity = 32768;
        p.ampModPeriod = 16;
      },
      "period");

  // A closed filter takes most of the sound away.
  as::SynthParams dark = base, bright = base;
  dark.cutOff = 0;
  bright.cutOff = 65535;
  // A factor of 4 in level is about 12 dB.
  EXPECT_LT(leftRms(render(dark, as::kFramesPerBar), 0, as::kFramesPerBar) * 4,
            leftRms(render(bright, as::kFramesPerBar), 0, as::kFramesPerBar));
}

TEST(StepSynth, TheLoopIsOneBarAndNotesSoundOnTheirOwn) {
  as::SynthParams p;
  p.pitch[15] = 7;
  // Four steps from step 15 reach the end of step 18, so the tail covers steps 0 to 2 of the loop,
  // and step 8 must be silent.
  p.length[15] = 16000;  // outlasts the bar: its tail opens the loop
  const auto loop = as::renderLoop(p);
  ASSERT_EQ(loop.size(), std::size_t(as::kFramesPerBar) * 2);
  EXPECT_GT(leftRms(loop, 0, step(1)), 0.01);
  EXPECT_LT(leftRms(loop, step(8), step(9)), 1e-4);

  const auto note = as::renderNote(as::SynthParams{}, 25);
  EXPECT_GT(leftRms(note, 0, int64_t(note.size() / 2)), 0.01);
  // Pitch 0 may give no frames or silent ones. The empty check comes first, so leftRms never reads
  // 100 frames from an empty vector.
  EXPECT_TRUE(as::renderNote(as::SynthParams{}, 0).empty() ||
              leftRms(as::renderNote(as::SynthParams{}, 0), 0, 100) == 0.0);
}

}  // namespace
