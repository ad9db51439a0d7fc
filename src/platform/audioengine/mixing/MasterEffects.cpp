/*
 * Turns named engine values into effect settings and runs those effects in place on blocks of
 * interleaved stereo. A block passes through the equalizer, echo, reverb, chorus, compressor and
 * stereo widener in that order, each working on what the one before left. Settings arrive with
 * each call, while filter memory, delay lines, the chorus phase and the compressor's envelope
 * persist between calls, so one object must serve one sound and receive its blocks in order. The
 * delay lines get their full length at construction; settings only choose how far back they are
 * read.
 */
#include "platform/audioengine/mixing/MasterEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audioengine/mixing/EffectValues.h"
#include "platform/audioengine/song/Sound.h"

namespace plat::audioengine {

const std::array<double, MasterFx::kBands> kEqBandHz{31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

namespace {

constexpr double kEqRangeDb = 12.0;            // a fader at 0 or 1 cuts or boosts this much
constexpr double kEqQ = 1.4;                   // about an octave wide, so neighbours overlap smoothly
constexpr std::size_t kMaxEchoFrames = kRate;  // one second
constexpr std::size_t kMaxPredelayFrames = kRate / 10;
constexpr std::size_t kMaxChorusFrames = kRate / 25;  // 40 ms
// Mutually prime comb and all-pass lengths (frames) keep the reverb from ringing
// on one pitch; the right channel's are a little longer, for width.
constexpr std::array<std::size_t, 4> kCombFrames{1116, 1188, 1277, 1356};
constexpr std::array<std::size_t, 2> kAllpassFrames{556, 441};
constexpr std::size_t kStereoSpread = 23;

// How much of each comb loop a reverb type keeps.
constexpr std::array<float, 5> kRoomScale{1.0f, 0.7f, 0.5f, 0.85f, 0.35f};

}  // namespace

// The prefix selects whose values are read: "M" finds "MEchoTime", an empty one "EchoTime". A
// missing switch turns its effect off and a missing type becomes 0, but a missing fraction keeps
// what fx already holds.
void takeDelayEffects(const std::map<std::string, double>& v, const std::string& prefix, MasterFx& fx) {
  using namespace effectvalues;
  fx.echoOn = switchedOn(v, prefix + "EchoUse");
  take(v, prefix + "EchoTime", fx.echoTime);
  take(v, prefix + "EchoFeedback", fx.echoFeedback);
  take(v, prefix + "EchoVolume", fx.echoVolume);
  fx.echoType = typeOf(v, prefix + "EchoType");
  fx.reverbOn = switchedOn(v, prefix + "ReverbUse");
  take(v, prefix + "ReverbTime", fx.reverbTime);
  take(v, prefix + "ReverbPredelay", fx.reverbPredelay);
  take(v, prefix + "ReverbVolume", fx.reverbVolume);
  fx.reverbType = typeOf(v, prefix + "ReverbType");
  fx.chorusOn = switchedOn(v, prefix + "ChorusUse");
  take(v, prefix + "ChorusSpeed", fx.chorusSpeed);
  take(v, prefix + "ChorusDrive", fx.chorusDrive);
}

MasterFx masterFxFrom(const std::map<std::string, double>& v) {
  using namespace effectvalues;
  MasterFx fx;
  fx.eqOn = switchedOn(v, "MEQUse");
  for (int b = 0; b < MasterFx::kBands; ++b) take(v, "MEQ" + std::to_string(b), fx.eq[static_cast<std::size_t>(b)]);
  takeDelayEffects(v, "M", fx);
  fx.compressorOn = switchedOn(v, "CompressorUse");
  take(v, "CompressorDrive", fx.compressorDrive);
  take(v, "CompressorGain", fx.compressorGain);
  fx.wideOn = switchedOn(v, "StereoWideUse");
  take(v, "StereoWide", fx.wide);
  return fx;
}

MasterEffects::MasterEffects() {
  for (int ch = 0; ch < 2; ++ch) {
    const std::size_t spread = ch == 0 ? 0 : kStereoSpread;
    echo_[ch].line.assign(kMaxEchoFrames + 1, 0.0f);
    predelay_[ch].line.assign(kMaxPredelayFrames + 1, 0.0f);
    chorus_[ch].line.assign(kMaxChorusFrames + 2, 0.0f);
    for (std::size_t i = 0; i < kCombFrames.size(); ++i) combs_[ch][i].line.assign(kCombFrames[i] + spread, 0.0f);
    for (std::size_t i = 0; i < kAllpassFrames.size(); ++i)
      allpasses_[ch][i].line.assign(kAllpassFrames[i] + spread, 0.0f);
  }
}

// An effect that is off is not run at all, so its delay lines or envelope stand still and it
// resumes from them when switched on.
void MasterEffects::process(const MasterFx& fx, float* out, int64_t frames) {
  if (fx.eqOn) {
    tuneEq(fx);
    equalize(out, frames);
  }
  if (fx.echoOn) echo(fx, out, frames);
  if (fx.reverbOn) reverb(fx, out, frames);
  if (fx.chorusOn) chorus(fx, out, frames);
  if (fx.compressorOn) compress(fx, out, frames);
  if (fx.wideOn) widen(fx, out, frames);
}

// Peaking filters (the usual audio cookbook form); a band at 0.5 is a plain wire.
void MasterEffects::tuneEq(const MasterFx& fx) {
  // Coefficients are worked out again only when a fader has moved. The flag forces the first
  // tuning, even if the faders equal the initial tunedTo_.
  if (tuned_ && tunedTo_ == fx.eq) return;
  for (std::size_t b = 0; b < bands_.size(); ++b)
    bands_[b].peaking(kEqBandHz[b], (double(fx.eq[b]) - 0.5) * 2.0 * kEqRangeDb, kEqQ, kRate);
  tunedTo_ = fx.eq;
  tuned_ = true;
}

void MasterEffects::equalize(float* out, int64_t frames) {
  for (std::size_t b = 0; b < bands_.size(); ++b) {
    // Reads the faders tuneEq stored, so tuneEq has to come first. A flat band would return its
    // input anyway, and skipping it saves the work.
    if (tunedTo_[b] == 0.5f) continue;
    Biquad& f = bands_[b];
    for (int64_t i = 0; i < frames; ++i)
      for (int ch = 0; ch < 2; ++ch) out[i * 2 + ch] = f.run(out[i * 2 + ch], ch);
  }
}

void MasterEffects::echo(const MasterFx& fx, float* out, int64_t frames) {
  // From 50 ms to one second: a setting of 0.5 gives 0.525 s.
  const auto time = static_cast<std::size_t>(kRate * (0.05 + 0.95 * fx.echoTime));
  const float feedback = 0.9f * fx.echoFeedback;
  // Type 3 delays the right channel half as long again, for an uneven rhythm. The clamp holds that
  // side at one second once the left passes two thirds of a second.
  const std::size_t back[2] = {std::clamp<std::size_t>(time, 1, kMaxEchoFrames),
                               std::clamp<std::size_t>(fx.echoType == 3 ? time * 3 / 2 : time, 1, kMaxEchoFrames)};
  for (int64_t i = 0; i < frames; ++i) {
    // Both channels are read before either is pushed, because ping-pong feeds each line from the
    // other side's delayed sample.
    float delayed[2];
    for (int ch = 0; ch < 2; ++ch) {
      delayed[ch] = echo_[ch].read(back[ch]);
      if (fx.echoType == 2) delayed[ch] += 0.5f * echo_[ch].read(std::max<std::size_t>(back[ch] / 2, 1));
      // A one-pole low-pass inside the feedback loop, so each further repeat comes back duller
      // than the last.
      if (fx.echoType == 4) delayed[ch] = echoDark_[ch] += 0.2f * (delayed[ch] - echoDark_[ch]);
    }
    for (int ch = 0; ch < 2; ++ch) {
      float& s = out[i * 2 + ch];
      // Ping-pong: each side's repeats come back on the other side.
      const float repeat = fx.echoType == 1 ? delayed[1 - ch] : delayed[ch];
      echo_[ch].push(s + feedback * repeat);
      s += fx.echoVolume * delayed[ch];
    }
  }
}

// Four parallel combs into two all-passes per channel, after a pre-delay.
void MasterEffects::reverb(const MasterFx& fx, float* out, int64_t frames) {
  // Stays between 0.7 and 0.97; below 1, the comb loops die away instead of building up.
  const float decay = 0.7f + 0.27f * fx.reverbTime;
  const auto pre =
      std::clamp<std::size_t>(static_cast<std::size_t>(kMaxPredelayFrames * fx.reverbPredelay), 1, kMaxPredelayFrames);
  const float wet = 0.5f * fx.reverbVolume;
  const float room = kRoomScale[static_cast<std::size_t>(std::clamp(fx.reverbType, 0, 4))];
  for (int64_t i = 0; i < frames; ++i)
    for (int ch = 0; ch < 2; ++ch) {
      float& s = out[i * 2 + ch];
      const float in = predelay_[ch].read(pre);
      predelay_[ch].push(s);
      float sum = 0.0f;
      for (Delay& c : combs_[ch]) {
        // The room scale shortens the loop by reading nearer, not by resizing the line: the
        // 1116-frame comb at 0.5 repeats after 558 frames.
        const float y = c.read(std::max<std::size_t>(static_cast<std::size_t>(float(c.line.size()) * room), 1));
        c.push(in + decay * y);
        sum += y;
      }
      float y = sum * 0.25f;
      for (Delay& a : allpasses_[ch]) {
        const float d = a.read(a.line.size());
        // The push needs the stage's input, so it must come before y is replaced by the stage's
        // output.
        a.push(y + 0.5f * d);
        y = d - 0.5f * y;
      }
      s += wet * y;
    }
}

// A delay swept by a slow sine, the two channels a quarter turn apart.
void MasterEffects::chorus(const MasterFx& fx, float* out, int64_t frames) {
  const double rate = 0.1 + 4.9 * fx.chorusSpeed;
  const double step = 2.0 * std::numbers::pi * rate / kRate;
  // The delay swings around 15 ms by at most 10 ms, so it stays between 5 and 25 ms, above zero
  // and well inside the 40 ms line.
  const double centre = kRate * 0.015;
  const double depth = kRate * 0.01 * fx.chorusDrive;
  for (int64_t i = 0; i < frames; ++i) {
    for (int ch = 0; ch < 2; ++ch) {
      float& s = out[i * 2 + ch];
      chorus_[ch].push(s);
      const double back = centre + depth * std::sin(chorusPhase_ + ch * std::numbers::pi / 2.0);
      // The delay is rarely a whole number of frames, so two neighbours are blended: 661.5 weighs
      // both equally. Without this the moving delay would step audibly.
      const auto whole = static_cast<std::size_t>(back);
      const auto t = static_cast<float>(back - double(whole));
      const float a = chorus_[ch].read(whole + 1), b = chorus_[ch].read(whole + 2);
      s = 0.7f * s + 0.5f * (a * (1.0f - t) + b * t);
    }
    chorusPhase_ = std::fmod(chorusPhase_ + step, 2.0 * std::numbers::pi);
  }
}

// A peak follower (fast attack, slow release) over both channels; above the
// threshold the level rises at a quarter of the rate, then the make-up gain.
void MasterEffects::compress(const MasterFx& fx, float* out, int64_t frames) {
  // The threshold falls from 1 to 0.1 over the lower half of the drive's range and stays there; a
  // drive of 0.25 gives 0.55.
  const float threshold = 1.0f - 0.9f * std::clamp(2.0f * fx.compressorDrive, 0.0f, 1.0f);
  const float makeUp = 1.0f + 2.0f * fx.compressorGain;
  constexpr float kRatio = 4.0f, kAttack = 0.01f, kRelease = 0.0002f;
  for (int64_t i = 0; i < frames; ++i) {
    const float peak = std::max(std::fabs(out[i * 2]), std::fabs(out[i * 2 + 1]));
    envelope_ += (peak > envelope_ ? kAttack : kRelease) * (peak - envelope_);
    float gain = makeUp;
    // With a threshold of 0.55 and an envelope of 0.95, the level is brought to 0.55 + 0.4 / 4 =
    // 0.65, a gain of about 0.68 before make-up. The threshold is at least 0.1, so the division
    // never meets zero. Both channels share the gain, which keeps the stereo balance.
    if (envelope_ > threshold) gain *= (threshold + (envelope_ - threshold) / kRatio) / envelope_;
    out[i * 2] *= gain;
    out[i * 2 + 1] *= gain;
  }
}

// Splits the sound into middle and side and scales only the side: 0 gives mono, 0.5 leaves the
// sound unchanged, 1 doubles the difference. At 1, left 0.6 and right 0.2 become 0.8 and 0.
void MasterEffects::widen(const MasterFx& fx, float* out, int64_t frames) {
  const float side = 2.0f * fx.wide;
  for (int64_t i = 0; i < frames; ++i) {
    const float m = 0.5f * (out[i * 2] + out[i * 2 + 1]);
    const float s = 0.5f * (out[i * 2] - out[i * 2 + 1]) * side;
    out[i * 2] = m + s;
    out[i * 2 + 1] = m - s;
  }
}

}  // namespace plat::audioengine
