/*
 * Computes the synthesizer's sound frame by frame. render() starts the pattern's notes as pos_
 * reaches their steps, and sample() makes one mono value from oscillators, filter and envelopes,
 * which goes to both channels. What runs on between frames is held in the voice, so one long
 * render and several short ones in a row sound the same. renderLoop() and renderNote() each run a
 * fresh voice into a buffer.
 */
#include "platform/analogsynth/StepSynth.h"

#include <algorithm>
#include <cmath>

namespace plat::analogsynth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kAttack = 0.004 * kRate;  // frames
constexpr double kDecay = 0.120 * kRate;
constexpr double kSustain = 0.6;
constexpr double kRelease = 0.050 * kRate;
constexpr double kResonance = 0.35;  // the filter's damping is 2 x (1 - resonance)
constexpr float kVolume = 0.45f;

double saw(double phase) { return 2.0 * phase - 1.0; }

void wrap(double& phase) { phase -= std::floor(phase); }

}  // namespace

int64_t stepStartFrame(int64_t n) { return std::llround(double(n) * kFramesPerStep); }

int64_t stepAtFrame(int64_t frame) {
  // The division is a first guess; the loops settle it against stepStartFrame(), so both functions
  // agree at the borders: frame 4724 is in step 0, 4725 in step 1.
  int64_t n = int64_t(std::floor(double(frame) / kFramesPerStep));
  while (stepStartFrame(n + 1) <= frame) ++n;
  while (n > 0 && stepStartFrame(n) > frame) --n;
  return n;
}

double pitchFrequency(int32_t pitch) { return 65.40639132514966 * std::pow(2.0, double(pitch - 1) / 12.0); }

double cutOffFrequency(int32_t value) {
  const double v = std::clamp(value, 0, 65535) / 65535.0;
  // Equal steps of the value are equal ratios: the middle of the range gives about 800 Hz.
  return 40.0 * std::pow(16000.0 / 40.0, v);
}

int64_t gateFrames(int32_t lengthValue) {
  // 8000 gives 9450 frames; a zero or negative length still opens the gate for one frame.
  return std::max<int64_t>(1, std::llround(double(std::max(lengthValue, 0)) / 4000.0 * kFramesPerStep));
}

// env_ is left as it is, so a note that starts over a sounding one attacks from the level reached
// instead of dropping to 0 with a click.
void StepSynth::startNote(int32_t pitch, int64_t gate) {
  freq_ = pitchFrequency(pitch);
  gateLeft_ = gate;
  attacking_ = true;
  // Both saws start afresh with every note; the phase shift sets the second's start.
  phase1_ = 0.0;
  phase2_ = std::clamp(params_.phaseShift, 0, 65535) / 65536.0;
}

void StepSynth::triggerNote(int32_t pitch, int32_t lengthValue) {
  if (pitch < 1 || pitch > 25) return;
  startNote(pitch, gateFrames(lengthValue));
}

float StepSynth::sample() {
  // The note envelope: attack, decay to the sustain level while the gate is
  // open, release after it.
  if (gateLeft_ > 0) {
    --gateLeft_;
    if (attacking_) {
      env_ += 1.0 / kAttack;
      if (env_ >= 1.0) env_ = 1.0, attacking_ = false;
    } else {
      env_ = std::max(kSustain, env_ - (1.0 - kSustain) / kDecay);
    }
  } else {
    env_ = std::max(0.0, env_ - 1.0 / kRelease);
  }
  // The amplitude-modulation envelope falls from 1 to 0 over its period, bar-synchronous.
  const double period = std::clamp(params_.ampModPeriod, 1, 16) * kFramesPerStep / 4.0;
  // Taken from pos_, not from the note's start: a new note joins the fall where it stands. With
  // ampModPeriod 4 it restarts every 4725 frames.
  const double modPhase = std::fmod(double(pos_), period) / period;
  const double depth = std::clamp(params_.intensity, 0, 32768) / 32768.0;
  const double bend = std::clamp(params_.pitchMod, 0, 32768) / 32768.0;
  const double amp = 1.0 - depth * modPhase;
  const double f = freq_ * std::pow(2.0, -bend * modPhase);

  const double f1 = f * std::pow(2.0, (std::clamp(params_.saw1, 1, 12) - 1) / 12.0);
  const double f2 =
      f * std::pow(2.0, ((std::clamp(params_.saw2, 1, 12) - 1) + std::clamp(params_.detune, 0, 100) / 100.0) / 12.0);
  const double b = std::clamp(params_.balance, 0, 65535) / 65535.0;
  const double s1 = saw(phase1_), s2 = saw(phase2_);
  noise_ = noise_ * 1664525u + 1013904223u;
  const double white = double(noise_ >> 8) / double(1u << 23) - 1.0;
  double x = 0.0;
  switch (params_.mode) {
    case MixMode::Mix:
      x = (1.0 - b) * s1 + b * s2;
      break;
    case MixMode::Ring:
      x = (1.0 - b) * s1 + b * s1 * s2 * 1.5;
      break;
    case MixMode::Sync:
      x = (1.0 - b) * s1 + b * s2;
      break;
    case MixMode::Noise:
      x = (1.0 - b) * s1 + b * white;
      break;
  }
  phase1_ += f1 / kRate;
  const bool wrapped = phase1_ >= 1.0;
  wrap(phase1_);
  phase2_ += f2 / kRate;
  wrap(phase2_);
  // Has to come after phase2_ has advanced, so that the second saw begins the next frame at
  // exactly 0.
  if (params_.mode == MixMode::Sync && wrapped) phase2_ = 0.0;

  // A Chamberlin state-variable low-pass.
  const double fc = std::min(cutOffFrequency(params_.cutOff), kRate / 6.0);
  // The cap at 7350 Hz holds k at 1 or below, where the filter stays stable with this damping;
  // cut-off values above about 57000 therefore sound alike.
  const double k = 2.0 * std::sin(kPi * fc / kRate);
  const double damp = 2.0 * (1.0 - kResonance);
  low_ += k * band_;
  const double high = x - low_ - damp * band_;
  band_ += k * high;
  return float(low_ * env_ * amp) * kVolume;
}

void StepSynth::render(float* out, int64_t frames, bool pattern) {
  for (int64_t i = 0; i < frames; ++i) {
    if (pattern) {
      // A step without a pitch starts nothing and leaves an earlier note sounding until its gate
      // ends.
      while (stepStartFrame(nextStep_) <= pos_) {
        const int32_t s = int32_t(nextStep_ % kSteps);
        if (params_.pitch[s] >= 1 && params_.pitch[s] <= 25) startNote(params_.pitch[s], gateFrames(params_.length[s]));
        ++nextStep_;
      }
    }
    const float v = sample();
    out[i * 2] = v;
    out[i * 2 + 1] = v;
    ++pos_;
  }
}

std::vector<float> renderLoop(const SynthParams& params) {
  // Two bars, keeping the second: its start holds the tails the first one left.
  StepSynth synth(params);
  std::vector<float> two(std::size_t(kFramesPerBar) * 2 * 2);
  synth.render(two.data(), int64_t(kFramesPerBar) * 2);
  return std::vector<float>(two.begin() + std::ptrdiff_t(kFramesPerBar) * 2, two.end());
}

std::vector<float> renderNote(const SynthParams& params, int32_t pitch) {
  StepSynth synth(params);
  synth.triggerNote(pitch, 8000);
  // 9450 frames of gate, 2205 for a release from full level and 64 to spare.
  const int64_t frames = gateFrames(8000) + int64_t(kRelease) + 64;
  std::vector<float> out(std::size_t(frames) * 2);
  synth.render(out.data(), frames, false);
  return out;
}

}  // namespace plat::analogsynth
