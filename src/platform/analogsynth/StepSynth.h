#pragma once
// The sound of the analog step synthesizer: two saw oscillators mixed in one
// of four ways, a note envelope, an amplitude-modulation envelope that also
// bends the pitch, and a resonant low-pass filter, playing a 16-step pattern
// at the engine's base tempo, 140 beats per minute (a step is a sixteenth,
// 4725 frames); the library plays it at the song's speed. Plain DSP: no
// clock, no device, no files; the library's entry points drive it.
#include <array>
#include <cstdint>
#include <vector>

namespace plat::analogsynth {

inline constexpr int32_t kRate = 44100;
inline constexpr int32_t kSteps = 16;
inline constexpr int32_t kFramesPerBar = 75600;  // 4 beats at 140 bpm
inline constexpr double kFramesPerStep = double(kFramesPerBar) / kSteps;

// The first frame of step `n` (counted from 0 since the loop started).
int64_t stepStartFrame(int64_t n);
// The step a frame falls in, counted from 0 since the loop started.
int64_t stepAtFrame(int64_t frame);

enum class MixMode : int32_t { Mix = 0, Ring = 1, Sync = 2, Noise = 3 };

struct SynthParams {
  std::array<int32_t, kSteps> pitch{};   // 0 silent, 1..25
  std::array<int32_t, kSteps> length{};  // 1000, 2000, 4000 (one step), 8000, 16000
  MixMode mode = MixMode::Mix;
  int32_t saw1 = 1, saw2 = 1;  // 1..12: semitones above the note, plus one
  int32_t phaseShift = 0;      // 0..65535: the second saw's start phase
  int32_t balance = 32768;     // 0..65535: first saw .. second saw (or noise)
  int32_t cutOff = 40000;      // 0..65535: filter cut-off, 40 Hz .. 16 kHz
  int32_t detune = 0;          // 0..100 cents on the second saw
  int32_t ampModPeriod = 4;    // 1..16 quarter steps
  int32_t intensity = 0;       // 0..32768: depth of the amplitude modulation
  int32_t pitchMod = 0;        // 0..32768: pitch bend by the same envelope, up to an octave
  SynthParams() { length.fill(4000); }
};

// The frequency of a pitch 1..25 (pitch 1 is C two octaves below middle C).
double pitchFrequency(int32_t pitch);
// The filter's cut-off in Hz for a value 0..65535.
double cutOffFrequency(int32_t value);
// The frames a note of that length value sounds (4000 lasts one step).
int64_t gateFrames(int32_t lengthValue);

// A running voice: renders the pattern from frame 0 of its loop on.
class StepSynth {
 public:
  explicit StepSynth(const SynthParams& params = {}) : params_(params) {}
  void setParams(const SynthParams& params) { params_ = params; }
  const SynthParams& params() const { return params_; }
  // Plays one note of the pitch from now on, for one step (a preview).
  void triggerNote(int32_t pitch, int32_t lengthValue);
  // Renders `frames` interleaved stereo frames (overwriting `out`), following
  // the pattern when `pattern` is set, else only notes triggered by hand.
  void render(float* out, int64_t frames, bool pattern = true);
  int64_t position() const { return pos_; }

 private:
  float sample();
  void startNote(int32_t pitch, int64_t gate);

  SynthParams params_;
  int64_t pos_ = 0;       // frames since the loop started
  int64_t nextStep_ = 0;  // the step whose note starts next
  // The note.
  double freq_ = 0.0;
  int64_t gateLeft_ = 0;
  double env_ = 0.0;  // note envelope 0..1
  bool attacking_ = false;
  double phase1_ = 0.0, phase2_ = 0.0;
  // The filter (state-variable, two poles).
  double low_ = 0.0, band_ = 0.0;
  uint32_t noise_ = 0x12345678u;
};

// One loop of the pattern as it sounds when it repeats: interleaved stereo,
// one bar long. The tail of a note that outlasts the bar starts the loop, so
// the loop joins itself without a click.
std::vector<float> renderLoop(const SynthParams& params);
// One preview note, interleaved stereo.
std::vector<float> renderNote(const SynthParams& params, int32_t pitch);

}  // namespace plat::analogsynth
