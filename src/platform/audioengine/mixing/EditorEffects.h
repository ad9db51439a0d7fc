#pragma once
// The sample editor's effect chain: time stretch and tune, vocoder and
// harmonizer, a 21-band equalizer, the power sweep, overdrive, chorus, echo
// and reverb, then the editor volume. It runs a block at a time when the
// edited sample is played or saved (EditorEffectsStream); made whole at once
// (applyEditorEffects) it gives the very same sound. EditorFx holds the values the
// program hands the engine (0..1 each unless said otherwise); a value never
// sent is the middle one, where the studio's sliders start.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audioengine/mixing/MasterEffects.h"
#include "platform/soundtouch/TimePitch.h"

namespace plat::audioengine {

struct SoundData;

struct EditorFx {
  static constexpr int kBands = 21;
  bool timeTuneOn = false;
  int originalRate = 0, newRate = 0;  // beats per minute; 0: not given
  double tune = 0.0;                  // semitones
  bool vocoderOn = false;
  float vocoderContour = 0.5f, vocoderTone = 0.5f;
  bool harmonizerOn = false;
  std::vector<int32_t> voices;  // intervals in semitones
  bool eqOn = false;
  std::array<float, kBands> eq{};  // 0.5: flat (set in the constructor)
  bool sweepOn = false;
  double sweepCutOff = 0.5, sweepResonance = 0.5, sweepDirection = 0.5, sweepTime = 0.5;
  bool overdriveOn = false;
  float drive = 0.5f;
  // The chorus, echo and reverb are the master's (their other effects stay off).
  MasterFx delays;
  double volume = 1.0;  // a gain: 1 leaves the sample as it is, up to kMaxVolume (+12 dB)
  static constexpr double kMaxVolume = 4.0;

  EditorFx() {
    eq.fill(0.5f);
    delays.reverbPredelay = 0.5f;
  }
  // The tempo factor the time stretch plays at (1 while it is off or lacks a tempo).
  double tempo() const;
};

// The settings from the engine's values by name ("EQ3", "EchoTime", ...); a
// value never set keeps its default.
EditorFx editorFxFrom(const std::map<std::string, double>& values, const std::vector<int32_t>& voices, double volume);

// The equalizer's band centres in Hz, band 0 lowest.
extern const std::array<double, EditorFx::kBands> kEditorEqBandHz;

// The power sweep's curve at a point of the sweep (0 its start, 1 its end): the
// filter's cut-off as a fraction 0..1 of its range. The sweep runs once over the
// sound it is applied to.
double sweepCurve(const EditorFx& fx, double position);
// The cut-off in Hz for a curve value.
double sweepHz(double curve);

// The sound (interleaved stereo at 44100 Hz) with the switched-on effects
// applied; the time stretch changes its length. The carrier is the vocoder's
// sound (none: the vocoder leaves the sound alone). With `ringOut` the echo's
// and the reverb's repeats go on past the sound's end, up to kRingOutFrames,
// until they fall silent: a drum hit shorter than the echo's time would
// otherwise end before its first repeat.
constexpr int64_t kRingOutFrames = 3 * 44100;
std::vector<float> applyEditorEffects(const EditorFx& fx, std::vector<float> stereo, const SoundData* carrier,
                                      bool ringOut = false);

// The chain over a sound `frames` frames long, a block at a time: the blocks
// in their order come out as applyEditorEffects gives the whole sound, while
// what is held does not grow with the length. Only without the time stretch
// and the harmonizer (`runsInBlocks`), whose library works on blocks of
// its own (EditorEffectsStream runs them).
class EditorEffectsRun {
 public:
  EditorEffectsRun(const EditorFx& fx, const SoundData* carrier, int64_t frames);
  ~EditorEffectsRun();
  static bool runsInBlocks(const EditorFx& fx) { return !fx.timeTuneOn && !fx.harmonizerOn; }
  // Whether the chain gives every sample back as it was: nothing switched on
  // that changes it, and the volume 1.
  static bool changesNothing(const EditorFx& fx, const SoundData* carrier);
  // The next `count` frames (interleaved stereo), in place.
  void process(float* block, int64_t count);
  // After the last frame: what the echo and reverb ring on past the sound's
  // end until they fall silent (at most kRingOutFrames), as applyEditorEffects
  // with `ringOut` adds it; nothing while both are off.
  std::vector<float> ringOut();

 private:
  friend std::vector<float> applyEditorEffects(const EditorFx&, std::vector<float>, const SoundData*, bool);
  friend class EditorEffectsStream;
  // The steps of the chain, each keeping what it needs from block to block.
  void vocode(float* s, int64_t count);
  void shape(float* s, int64_t count);  // equalizer, power sweep, overdrive
  void delays(float* s, int64_t count);
  void volume(float* s, int64_t count) const;

  EditorFx fx_;
  const SoundData* carrier_;
  int64_t frames_;
  int64_t vocoded_ = 0, swept_ = 0;  // frames each has done
  double envelope_ = 0.0, tone_[2]{};
  std::vector<Biquad> eq_;  // the bands that are not flat, lowest first
  Biquad sweep_;
  std::unique_ptr<MasterEffects> delays_;
};

// The whole chain, the time stretch and the harmonizer too, over a sound
// `frames` frames long that `source` gives in order (44100 Hz stereo), a
// block at a time: the blocks in their order come out as applyEditorEffects
// gives the whole sound, while what is held does not grow with the length.
class EditorEffectsStream {
 public:
  using Source = std::function<void(float* block, int64_t count)>;
  EditorEffectsStream(const EditorFx& fx, const SoundData* carrier, int64_t frames, Source source,
                      bool ringOut = false);
  ~EditorEffectsStream();
  // The frames it gives: the sound at the stretch's tempo, and with
  // `ringOut` the longest ring-out the echo and reverb may add (silent
  // past the one they do add).
  int64_t frames() const;
  // The next `count` frames (interleaved stereo); past frames() silence.
  void next(float* out, int64_t count);

 private:
  struct Voices;
  EditorFx fx_;
  std::unique_ptr<soundtouch::TempoPitchStream> stretch_;
  std::unique_ptr<Voices> voices_;  // the harmonizer's, when it is on
  std::unique_ptr<EditorEffectsRun> run_;
  int64_t length_, at_ = 0;
  bool ringOut_;
  std::vector<float> tail_;
};

}  // namespace plat::audioengine
