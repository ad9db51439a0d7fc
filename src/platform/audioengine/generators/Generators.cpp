/*
 * Edits the step cells of one-bar patterns and computes the hyper and bass voices sample by
 * sample. Cell access is bounds-checked: a write outside the pattern is dropped and a read gives
 * 0. synthNote takes its pitch from synthKeyFrequency, then runs oscillator, filter and envelope
 * for each frame. Phases and filter states are local to the call, so every note starts afresh and
 * notes can be made in any order.
 */
#include "platform/audioengine/generators/Generators.h"

#include <algorithm>
#include <cmath>

#include "platform/audioengine/song/Sound.h"

namespace plat::audioengine {

void Pattern::setBits(int32_t row, int32_t step, int32_t bits, bool on) {
  if (!valid(row, step)) return;
  int32_t& word = cells[index(row, step)];
  if (on)
    word |= bits;
  else if (bits & cell::Note)
    word = 0;
  else
    word &= ~bits;
}

void Pattern::toggleBits(int32_t row, int32_t step, int32_t bits) {
  if (valid(row, step)) cells[index(row, step)] ^= bits;
}

bool Pattern::empty() const {
  return std::all_of(cells.begin(), cells.end(), [](int32_t w) { return w == 0; });
}

// The rows are spaced by the requested columns, not by kSteps: with 20 columns, the last 4 of each
// row are 0.
void Pattern::copyOut(int32_t* first, int32_t rowCount, int32_t columns) const {
  if (first == nullptr || rowCount <= 0 || columns <= 0) return;
  for (int32_t r = 0; r < rowCount; ++r)
    for (int32_t c = 0; c < columns; ++c) first[r * columns + c] = (c < kSteps) ? get(r, c) : 0;
}

}  // namespace plat::audioengine

namespace plat::audioengine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHyperMiddle = 261.6256;  // key 12 of the hyper synthesizer: C4
constexpr double kBassMiddle = 65.4064;    // key 12 of the bass synthesizer: C2

// A saw from -1 to 1 at the phase (0..1).
double saw(double phase) { return 2.0 * phase - 1.0; }
double square(double phase) { return phase < 0.5 ? 1.0 : -1.0; }
double wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

double synthKeyFrequency(ClipKind kind, int32_t key) {
  const double middle = kind == ClipKind::Bass ? kBassMiddle : kHyperMiddle;
  // Keys count downwards: hyper key 0 is about 523.3 Hz, key 24 about 130.8 Hz.
  return middle * std::pow(2.0, double(12 - key) / 12.0);
}

std::vector<float> synthNote(ClipKind kind, int32_t key, int64_t frames, bool accent, int32_t slide) {
  std::vector<float> out(static_cast<std::size_t>(std::max<int64_t>(frames, 0)) * 2, 0.0f);
  if (frames <= 0) return out;
  const double base = synthKeyFrequency(kind, std::clamp(key, 0, kKeys - 1));
  const double level = accent ? 0.45 : 0.3;
  const auto attack = std::min<int64_t>(frames, kRate / 400);         // 2.5 ms
  // Limited to what the attack leaves, so the ramps never overlap; a 50-frame note is all attack.
  const auto fade = std::min<int64_t>(frames - attack, kRate / 200);  // 5 ms
  double p1 = 0, p2 = 0, p3 = 0;
  double low = 0, band = 0;  // the bass filter's state
  double smooth = 0;         // the hyper filter's state
  for (int64_t i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    const double along = double(i) / double(frames);
    // The exponent grows evenly, so the glide is even in pitch: halfway up the factor is about
    // 1.414.
    const double freq = base * (slide > 0 ? std::pow(2.0, along) : slide < 0 ? std::pow(0.5, along) : 1.0);
    double amp = level;
    if (i < attack) amp *= double(i) / double(attack);
    // The + 1 keeps the last frame just above zero, at 1 / (fade + 1).
    if (i >= frames - fade) amp *= double(frames - i) / double(fade + 1);
    double v = 0;
    if (kind == ClipKind::Bass) {
      p1 = wrap(p1 + freq / kRate);
      const double cutoff = 250.0 + (accent ? 3200.0 : 1800.0) * std::exp(-t * 9.0);
      const double f = 2.0 * std::sin(kPi * std::min(cutoff, 5000.0) / kRate);
      const double damping = accent ? 0.35 : 0.5;
      // The order matters: high uses the new low, and band the new high.
      low += f * band;
      const double high = saw(p1) - low - damping * band;
      band += f * high;
      v = std::clamp(low, -1.5, 1.5) * std::exp(-t * 2.5);
    } else {
      p1 = wrap(p1 + freq * 1.007 / kRate);
      p2 = wrap(p2 + freq * 0.993 / kRate);
      p3 = wrap(p3 + freq * 0.5 / kRate);
      const double raw = 0.4 * saw(p1) + 0.4 * saw(p2) + 0.25 * square(p3);
      const double cutoff = 1500.0 + (accent ? 7000.0 : 4500.0) * std::exp(-t * 6.0);
      const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
      // A one-pole low-pass: smooth moves towards raw by the share a.
      smooth += a * (raw - smooth);
      v = smooth;
    }
    const auto sample = static_cast<float>(v * amp);
    out[static_cast<std::size_t>(i) * 2] = sample;
    out[static_cast<std::size_t>(i) * 2 + 1] = sample;
  }
  return out;
}

}  // namespace plat::audioengine
