#include "platform/audioengine/mixing/EditorEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audioengine/mixing/Biquad.h"
#include "platform/audioengine/mixing/EffectValues.h"
#include "platform/audioengine/song/Sound.h"
#include "platform/soundtouch/TimePitch.h"

namespace plat::audioengine {

namespace {

constexpr double kEqRangeDb = 12.0;  // a band at 0 or 1 cuts or boosts this much
constexpr double kEqQ = 3.2;         // about half an octave, the distance between two bands
constexpr int64_t kSweepStep = 32;   // frames between two settings of the swept filter
constexpr float kSilent = 1e-4f;     // a ring-out below this (-80 dB) is over

int whole(const std::map<std::string, double>& v, const std::string& key, int low, int high) {
  const auto it = v.find(key);
  if (it == v.end() || !(it->second >= low && it->second <= high)) return 0;
  return static_cast<int>(std::lround(it->second));
}

void harmonize(const EditorFx& fx, std::vector<float>& s) {
  const std::vector<float> dry = s;
  for (const int32_t interval : fx.voices) {
    if (interval == 0) continue;
    const std::vector<float> voice = soundtouch::changeTempoAndPitch(dry, kRate, 1.0, interval);
    for (std::size_t i = 0; i < s.size() && i < voice.size(); ++i) s[i] += 0.5f * voice[i];
  }
}

// Drops the quiet end of a ring-out: the frames past `length` from the last
// one in which a channel is still heard.
void trimRingOut(std::vector<float>& s, std::size_t length) {
  std::size_t end = s.size();
  while (end > length && std::fabs(s[end - 1]) < kSilent && std::fabs(s[end - 2]) < kSilent) end -= 2;
  s.resize(end);
}

}  // namespace

const std::array<double, EditorFx::kBands> kEditorEqBandHz = [] {
  // 31.25 Hz to 16 kHz, nine octaves in twenty steps.
  std::array<double, EditorFx::kBands> hz{};
  for (std::size_t b = 0; b < hz.size(); ++b) hz[b] = 31.25 * std::pow(2.0, 9.0 * double(b) / 20.0);
  return hz;
}();

double EditorFx::tempo() const {
  if (!timeTuneOn || originalRate <= 0 || newRate <= 0) return 1.0;
  return double(newRate) / double(originalRate);
}

EditorFx editorFxFrom(const std::map<std::string, double>& v, const std::vector<int32_t>& voices, double volume) {
  using namespace effectvalues;
  EditorFx fx;
  fx.timeTuneOn = switchedOn(v, "TimeTuneUse");
  fx.originalRate = whole(v, "TimeTuneOriginalRate", 0, 100000);
  fx.newRate = whole(v, "TimeTuneNewRate", 0, 100000);
  if (const auto it = v.find("TimeTuneTune"); it != v.end() && std::isfinite(it->second))
    fx.tune = std::clamp(it->second, -24.0, 24.0);
  fx.vocoderOn = switchedOn(v, "VocoderUse");
  take(v, "VocoderContour", fx.vocoderContour);
  take(v, "VocoderTone", fx.vocoderTone);
  fx.harmonizerOn = switchedOn(v, "HarmonizerUse");
  fx.voices = voices;
  fx.eqOn = switchedOn(v, "EQUse");
  // Linked faders can carry a band past either end; the band stops there.
  for (int b = 0; b < EditorFx::kBands; ++b) take(v, "EQ" + std::to_string(b), fx.eq[static_cast<std::size_t>(b)]);
  fx.sweepOn = switchedOn(v, "PowerSweepUse");
  take(v, "PowerSweepCutOff", fx.sweepCutOff);
  take(v, "PowerSweepResonance", fx.sweepResonance);
  take(v, "PowerSweepDirection", fx.sweepDirection);
  take(v, "PowerSweepTime", fx.sweepTime);
  fx.overdriveOn = switchedOn(v, "OverdriveUse");
  take(v, "OverdriveDrive", fx.drive);
  takeDelayEffects(v, "", fx.delays);
  fx.volume = std::clamp(volume, 0.0, EditorFx::kMaxVolume);
  return fx;
}

// From the cut-off toward the direction's end, faster with a short time; the
// resonance lifts the middle of the sweep.
double sweepCurve(const EditorFx& fx, double position) {
  const double x = std::clamp(position, 0.0, 1.0);
  const double cutOff = fx.sweepCutOff, direction = fx.sweepDirection;
  const double curve = std::pow(x, 0.25 + 1.75 * fx.sweepTime);
  const double value = cutOff + (direction - cutOff) * curve + fx.sweepResonance * 0.2 * std::sin(x * std::numbers::pi);
  return std::clamp(value, 0.0, 1.0);
}

// 60 Hz at 0 to about 17.6 kHz at 1, evenly over the octaves.
double sweepHz(double curve) { return 60.0 * std::pow(2.0, 8.2 * std::clamp(curve, 0.0, 1.0)); }

std::vector<float> applyEditorEffects(const EditorFx& fx, std::vector<float> s, const SoundData* carrier,
                                      bool ringOut) {
  if (fx.timeTuneOn) s = soundtouch::changeTempoAndPitch(s, kRate, fx.tempo(), fx.tune);
  const auto frames = static_cast<int64_t>(s.size() / 2);
  EditorEffectsRun run(fx, carrier, frames);
  run.vocode(s.data(), frames);
  if (fx.harmonizerOn) harmonize(fx, s);
  run.shape(s.data(), frames);
  const std::size_t length = s.size();
  ringOut = ringOut && (fx.delays.echoOn || fx.delays.reverbOn);
  if (ringOut) s.resize(length + 2 * static_cast<std::size_t>(kRingOutFrames), 0.0f);
  run.delays(s.data(), static_cast<int64_t>(s.size() / 2));
  if (ringOut) trimRingOut(s, length);
  run.volume(s.data(), static_cast<int64_t>(s.size() / 2));
  return s;
}

EditorEffectsRun::EditorEffectsRun(const EditorFx& fx, const SoundData* carrier, int64_t frames)
    : fx_(fx), carrier_(carrier), frames_(frames) {
  if (fx.eqOn)
    for (std::size_t b = 0; b < fx.eq.size(); ++b) {
      if (fx.eq[b] == 0.5f) continue;
      eq_.emplace_back().peaking(kEditorEqBandHz[b], (double(fx.eq[b]) - 0.5) * 2.0 * kEqRangeDb, kEqQ, kRate);
    }
  if (fx.delays.any()) delays_ = std::make_unique<MasterEffects>();
}

EditorEffectsRun::~EditorEffectsRun() = default;

bool EditorEffectsRun::changesNothing(const EditorFx& fx, const SoundData* carrier) {
  const bool vocodes = fx.vocoderOn && carrier != nullptr && carrier->frames() > 0;
  const bool equalizes = fx.eqOn && std::any_of(fx.eq.begin(), fx.eq.end(), [](float band) { return band != 0.5f; });
  return runsInBlocks(fx) && !vocodes && !equalizes && !fx.sweepOn && !fx.overdriveOn && !fx.delays.any() &&
         fx.volume == 1.0;
}

void EditorEffectsRun::process(float* block, int64_t count) {
  vocode(block, count);
  shape(block, count);
  delays(block, count);
  volume(block, count);
}

std::vector<float> EditorEffectsRun::ringOut() {
  std::vector<float> tail;
  if (!fx_.delays.echoOn && !fx_.delays.reverbOn) return tail;
  tail.assign(2 * static_cast<std::size_t>(kRingOutFrames), 0.0f);
  delays(tail.data(), kRingOutFrames);
  trimRingOut(tail, 0);
  volume(tail.data(), static_cast<int64_t>(tail.size() / 2));
  return tail;
}

// The sample's level (fast attack, a release the contour sets) shapes the
// carrier, whose brightness the tone sets; the carrier repeats as long as needed.
void EditorEffectsRun::vocode(float* s, int64_t count) {
  if (!fx_.vocoderOn || carrier_ == nullptr) return;
  const int64_t carrierFrames = carrier_->frames();
  if (carrierFrames == 0) return;
  const double attack = 1.0 - std::exp(-1.0 / (0.002 * kRate));
  const double release = 1.0 - std::exp(-1.0 / ((0.005 + 0.2 * double(fx_.vocoderContour)) * kRate));
  const double hz = 300.0 * std::pow(2.0, 6.0 * double(fx_.vocoderTone));
  const double smooth = 1.0 - std::exp(-2.0 * std::numbers::pi * hz / kRate);
  for (int64_t i = 0; i < count; ++i) {
    const double level = std::fabs(0.5 * (double(s[i * 2]) + double(s[i * 2 + 1])));
    envelope_ += (level > envelope_ ? attack : release) * (level - envelope_);
    const std::size_t c = static_cast<std::size_t>((vocoded_ + i) % carrierFrames) * 2;
    for (int ch = 0; ch < 2; ++ch) {
      tone_[ch] += smooth * (double(carrier_->at(c + std::size_t(ch))) - tone_[ch]);
      s[i * 2 + ch] = static_cast<float>(2.0 * envelope_ * tone_[ch]);
    }
  }
  vocoded_ += count;
}

void EditorEffectsRun::shape(float* s, int64_t count) {
  // Each band over the block in turn: a band's sample depends only on the
  // band before it up to that sample, so blocks give what the whole sound does.
  for (Biquad& band : eq_)
    for (int64_t i = 0; i < count; ++i)
      for (int ch = 0; ch < 2; ++ch) s[i * 2 + ch] = band.run(s[i * 2 + ch], ch);
  if (fx_.sweepOn) {
    // A resonant low-pass whose cut-off follows the sweep curve from the sound's start to its end.
    const double q = 0.707 + 9.0 * fx_.sweepResonance;
    for (int64_t i = 0; i < count; ++i) {
      const int64_t at = swept_ + i;
      if (at % kSweepStep == 0)
        sweep_.lowPass(sweepHz(sweepCurve(fx_, frames_ > 1 ? double(at) / double(frames_ - 1) : 0.0)), q, kRate);
      for (int ch = 0; ch < 2; ++ch) s[i * 2 + ch] = sweep_.run(s[i * 2 + ch], ch);
    }
    swept_ += count;
  }
  if (fx_.overdriveOn) {
    const double gain = 1.0 + 19.0 * double(fx_.drive);
    const double full = std::tanh(gain);
    for (int64_t i = 0; i < count * 2; ++i) s[i] = static_cast<float>(std::tanh(gain * s[i]) / full);
  }
}

void EditorEffectsRun::delays(float* s, int64_t count) {
  if (delays_) delays_->process(fx_.delays, s, count);
}

void EditorEffectsRun::volume(float* s, int64_t count) const {
  if (fx_.volume != 1.0)
    for (int64_t i = 0; i < count * 2; ++i) s[i] = static_cast<float>(s[i] * fx_.volume);
}

// The harmonizer's voices beside the dry sound (stretched and vocoded), each
// the dry sound at its interval. A voice takes the dry sound ahead of what is
// given, by what the library holds back: the dry frames are kept from the
// earliest one still wanted.
struct EditorEffectsStream::Voices {
  std::function<void(float*, int64_t)> dry;  // the dry sound's next frames
  std::vector<std::unique_ptr<soundtouch::TempoPitchStream>> voices;
  std::vector<int64_t> fed;  // the dry frames each voice has taken
  std::vector<float> kept;   // dry frames from `first` on
  int64_t first = 0, given = 0;
  std::vector<float> voice;

  // Dry frames [from, from + count) into `out`, taken from the dry sound as needed.
  void copyDry(int64_t from, int64_t count, float* out) {
    const int64_t have = first + int64_t(kept.size() / 2);
    if (from + count > have) {
      const std::size_t at = kept.size();
      kept.resize(at + std::size_t(from + count - have) * 2);
      dry(kept.data() + at, from + count - have);
    }
    std::copy_n(kept.begin() + (from - first) * 2, count * 2, out);
  }
  void next(float* out, int64_t count) {
    copyDry(given, count, out);
    voice.resize(std::size_t(count) * 2);
    for (const auto& v : voices) {
      v->next(voice.data(), count);
      for (int64_t i = 0; i < count * 2; ++i) out[i] += 0.5f * voice[std::size_t(i)];
    }
    given += count;
    const int64_t done = std::min(given, *std::min_element(fed.begin(), fed.end()));
    if (done - first > kRate) {  // dropped now and then, not at every block
      kept.erase(kept.begin(), kept.begin() + (done - first) * 2);
      first = done;
    }
  }
};

EditorEffectsStream::EditorEffectsStream(const EditorFx& fx, const SoundData* carrier, int64_t frames, Source source,
                                         bool ringOut)
    : fx_(fx), ringOut_(ringOut) {
  stretch_ = std::make_unique<soundtouch::TempoPitchStream>(frames, kRate, fx.timeTuneOn ? fx.tempo() : 1.0,
                                                            fx.timeTuneOn ? fx.tune : 0.0, std::move(source));
  length_ = stretch_->frames();
  run_ = std::make_unique<EditorEffectsRun>(fx, carrier, length_);
  if (!fx.harmonizerOn) return;
  voices_ = std::make_unique<Voices>();
  Voices& h = *voices_;
  h.dry = [this](float* block, int64_t count) {
    stretch_->next(block, count);
    run_->vocode(block, count);
  };
  for (const int32_t interval : fx.voices) {
    if (interval == 0) continue;
    const std::size_t k = h.fed.size();
    h.fed.push_back(0);
    h.voices.push_back(std::make_unique<soundtouch::TempoPitchStream>(length_, kRate, 1.0, interval,
                                                                      [&h, k](float* block, int64_t count) {
                                                                        h.copyDry(h.fed[k], count, block);
                                                                        h.fed[k] += count;
                                                                      }));
  }
  if (h.voices.empty()) voices_.reset();
}

EditorEffectsStream::~EditorEffectsStream() = default;

int64_t EditorEffectsStream::frames() const {
  return length_ + (ringOut_ && (fx_.delays.echoOn || fx_.delays.reverbOn) ? kRingOutFrames : 0);
}

void EditorEffectsStream::next(float* out, int64_t count) {
  for (int64_t made = 0; made < count;) {
    float* o = out + made * 2;
    if (at_ < length_) {
      const int64_t n = std::min(count - made, length_ - at_);
      if (voices_) {
        voices_->next(o, n);
      } else {
        stretch_->next(o, n);
        run_->vocode(o, n);
      }
      run_->shape(o, n);
      run_->delays(o, n);
      run_->volume(o, n);
      at_ += n;
      made += n;
      continue;
    }
    if (at_ == length_ && ringOut_) tail_ = run_->ringOut();
    const int64_t tailAt = at_ - length_;
    const int64_t n = std::clamp<int64_t>(int64_t(tail_.size() / 2) - tailAt, 0, count - made);
    if (n > 0) std::copy_n(tail_.begin() + tailAt * 2, n * 2, o);
    std::fill(o + n * 2, out + count * 2, 0.0f);
    at_ += count - made;
    made = count;
  }
}

}  // namespace plat::audioengine
