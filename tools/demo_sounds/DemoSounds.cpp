/*
 * Synthesizes the demo sounds as doubles and turns them into interleaved 16-bit samples. An
 * instrument function hands a formula of time to make(), which evaluates it frame by frame and
 * then fades both ends. toSound() scales the result, so the formulas need not keep to a level.
 * makeDemoSounds() pairs the finished sounds with their target paths.
 */
#include "DemoSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace demo {
namespace {

constexpr double kRate = 44100.0;
constexpr double kTwoPi = 6.283185307179586;
constexpr int kQuarterBar = kBarFrames / 4;

using Signal = std::vector<double>;

// Deterministic white noise in [-1, 1].
class Noise {
 public:
  // The seed must not be zero: the shifts and XORs map zero to itself, so next() would return -1
  // forever.
  explicit Noise(uint32_t seed) : state_(seed) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / 2147483647.5 - 1.0;
  }

 private:
  uint32_t state_;
};

// Calls the formula once per frame in rising time order. Formulas that carry a phase, a filter
// value or a noise state from frame to frame depend on this.
Signal render(int frames, const std::function<double(double)>& at) {
  Signal s(std::size_t(frames), 0.0);
  for (int i = 0; i < frames; ++i) s[std::size_t(i)] = at(i / kRate);
  return s;
}

// Linear attack and release, in seconds, so no sound starts or ends with a click.
void shape(Signal& s, double attack, double release) {
  const double n = double(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = i / kRate;
    // Reaches 0 at the last frame, so a release ends in exact silence. Where both ramps overlap,
    // the smaller gain wins.
    double rest = (n - 1 - double(i)) / kRate;
    double g = 1.0;
    if (attack > 0 && t < attack) g = t / attack;
    if (release > 0 && rest < release) g = std::min(g, rest / release);
    s[i] *= g;
  }
}

// A rendered sound with its attack and release.
Signal make(int frames, double attack, double release, const std::function<double(double)>& at) {
  Signal s = render(frames, at);
  shape(s, attack, release);
  return s;
}

// Peak-normalised to 80 % of full scale and interleaved.
Sound toSound(const std::vector<Signal>& channels) {
  // The floor keeps the division defined for an all-zero signal. One peak across the channels
  // gives them one gain, which keeps their balance; the loudest sample lands near 26214, inside
  // int16_t.
  double peak = 1e-9;
  for (const Signal& c : channels)
    for (double v : c) peak = std::max(peak, std::fabs(v));
  const double gain = 0.8 * 32767.0 / peak;
  Sound out;
  out.channels = int(channels.size());
  // The first channel sets the length, so the list must not be empty and no other channel may be
  // shorter.
  const std::size_t frames = channels.front().size();
  out.samples.reserve(frames * channels.size());
  for (std::size_t i = 0; i < frames; ++i)
    for (const Signal& c : channels) out.samples.push_back(int16_t(std::lround(c[i] * gain)));
  return out;
}

Signal kick() {
  double phase = 0;
  return make(kQuarterBar, 0.001, 0.01, [&](double t) {
    double f = 45.0 + 105.0 * std::exp(-t * 25.0);
    // The pitch falls from 150 Hz towards 45 Hz, about 84 Hz after 0.04 s. Summing the phase keeps
    // the wave continuous while f changes.
    phase += kTwoPi * f / kRate;
    return std::sin(phase) * std::exp(-t * 6.0);
  });
}

Signal snare() {
  Noise noise(0x5EED0001u);
  return make(kQuarterBar, 0.001, 0.01, [&](double t) {
    double tone = std::sin(kTwoPi * 185.0 * t) * std::exp(-t * 20.0) * 0.5;
    return tone + noise.next() * std::exp(-t * 12.0) * 0.6;
  });
}

Signal hihat() {
  Noise noise(0x5EED0002u);
  double last = 0;
  return make(kQuarterBar, 0.0005, 0.01, [&](double t) {
    double n = noise.next();
    double high = n - last;  // a first difference keeps the hiss, drops the body
    last = n;
    return high * std::exp(-t * 40.0);
  });
}

Signal clap() {
  Noise noise(0x5EED0003u);
  double low = 0;
  return make(kQuarterBar, 0.0005, 0.01, [&](double t) {
    double env = 0;
    // Three bursts 11 ms apart, then a slower tail from 30 ms. The maximum lets each burst restart
    // the level: the first has fallen to about 0.17 when the second lifts it to 1.
    for (double start : {0.0, 0.011, 0.022})
      if (t >= start) env = std::max(env, std::exp(-(t - start) * 160.0));
    if (t >= 0.03) env = std::max(env, 0.6 * std::exp(-(t - 0.03) * 14.0));
    double n = noise.next();
    low += 0.35 * (n - low);  // soften the top a little
    return (n - low) * env;
  });
}

Signal bassTone() {
  double low = 0;
  return make(kBarFrames / 2, 0.005, 0.03, [&](double t) {
    double f = 65.406;  // C2
    double saw = 2.0 * (f * t - std::floor(f * t + 0.5));
    // A one-pole low-pass, with its cutoff near 600 Hz, rounds the edges of the sawtooth.
    low += 0.08 * (saw - low);
    return low * (0.6 + 0.4 * std::exp(-t * 4.0));
  });
}

// The detune is in Hz and is added to each note. With -1.5 on one side and 1.5 on the other, the
// fundamentals lie 3 Hz apart.
Signal padVoice(double detune) {
  const double notes[] = {261.63, 329.63, 392.00};  // C major
  return make(kBarFrames, 0.3, 0.4, [&](double t) {
    double v = 0;
    for (double f : notes) {
      double g = f + detune;
      v += std::sin(kTwoPi * g * t) + 0.3 * std::sin(kTwoPi * 2 * g * t);
    }
    return v;
  });
}

Signal leadTone() {
  return make(kBarFrames / 2, 0.005, 0.05, [&](double t) {
    double v = 0;
    // Odd harmonics at 1/h approximate a square wave; the highest, 3080 Hz, stays far below half
    // the sample rate.
    for (int h = 1; h <= 7; h += 2) v += std::sin(kTwoPi * 440.0 * h * t) / h;
    return v * std::exp(-t * 1.5);
  });
}

Signal click(double frequency) {
  return make(4410, 0.0005, 0.005, [&](double t) { return std::sin(kTwoPi * frequency * t) * std::exp(-t * 90.0); });
}

Signal tuningTone() {
  return make(44100, 0.01, 0.01, [](double t) { return std::sin(kTwoPi * 440.0 * t); });
}

void mixInto(Signal& dst, const Signal& src, int at, double gain) {
  // Whatever reaches past the end of dst is dropped, so a loop keeps its exact length. The offset
  // must not be negative.
  for (std::size_t i = 0; i < src.size() && at + i < dst.size(); ++i) dst[at + i] += src[i] * gain;
}

// One bar at the base tempo: kick on 1 and 3, snare on 2 and 4, hi-hat on every eighth.
std::vector<Signal> drumLoop() {
  Signal left(kBarFrames, 0.0), right(kBarFrames, 0.0);
  const Signal k = kick(), sn = snare(), hh = hihat();
  const int beat = kBarFrames / 4, eighth = kBarFrames / 8;
  for (int b : {0, 2}) {
    mixInto(left, k, b * beat, 1.0);
    mixInto(right, k, b * beat, 1.0);
  }
  for (int b : {1, 3}) {
    mixInto(left, sn, b * beat, 0.8);
    mixInto(right, sn, b * beat, 0.8);
  }
  // Each hi-hat lasts two eighths and overlaps the next. The last starts at frame 66150 and is cut
  // at 75600, by when it has all but died away.
  for (int e = 0; e < 8; ++e) {
    mixInto(left, hh, e * eighth, 0.25);
    mixInto(right, hh, e * eighth, 0.4);
  }
  return {left, right};
}

}  // namespace

std::vector<DemoSound> makeDemoSounds() {
  const std::string qsb = "Quelbo\\Morvel4\\QSB\\";
  const std::string program = "Quelbo\\Morvel4\\Program\\";
  const std::string archive = program + "soundarchive\\software\\int\\sounds\\";
  return {
      {qsb + "Kick.wav", toSound({kick()})},
      {qsb + "Snare.wav", toSound({snare()})},
      {qsb + "HiHat.wav", toSound({hihat()})},
      {qsb + "Clap.wav", toSound({clap()})},
      {qsb + "Bass C.wav", toSound({bassTone()})},
      {qsb + "Pad C Major.wav", toSound({padVoice(-1.5), padVoice(1.5)})},
      {qsb + "Lead A.wav", toSound({leadTone()})},
      {program + "metro.wav", toSound({click(1000.0)})},
      {program + "counter.wav", toSound({click(1500.0)})},
      {program + "TonA.Wav", toSound({tuningTone()})},
      {"Quelbo\\MIXWAVES\\Demo Loop.wav", toSound(drumLoop())},
      // What the sound archive's demo page offers for download.
      {archive + "Bright-Shaker.wav", toSound({hihat(), hihat()})},
      {archive + "Wood-Block.wav", toSound({click(2500.0)})},
  };
}

}  // namespace demo
