/*
 * Turns a noise set into little-endian bytes and back. The bytes carry no names or offsets, so the
 * order of calls in encode and decode is the format: both must change together, along with the
 * size constants. decode checks the length before it reads, refuses non-finite values, and only
 * then holds the rest to their ranges.
 */
#include "features/generators/NoisePresetFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace noiseset {

namespace {

class Writer {
 public:
  // Lowest byte first, whatever the machine's own order: -2 becomes FE FF FF FF.
  void i32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int b = 0; b < 4; ++b) out_.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
  }
  void f64(double v) {
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    for (int b = 0; b < 8; ++b) out_.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
  }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(le(4))); }
  double f64() {
    const uint64_t u = le(8);
    double v = 0;
    std::memcpy(&v, &u, sizeof v);
    // Stays set once raised, so decode can read every field and ask once at the end.
    if (!std::isfinite(v)) garbled_ = true;
    return v;
  }
  bool garbled() const { return garbled_; }

 private:
  uint64_t le(std::size_t n) {
    uint64_t u = 0;
    // Nothing checks bounds here; decode must settle the length first. Without the unsigned char
    // cast, a byte of 0x80 or more could be sign-extended over the higher ones.
    for (std::size_t b = 0; b < n; ++b) u |= uint64_t(static_cast<unsigned char>(bytes_[pos_ + b])) << (8 * b);
    pos_ += n;
    return u;
  }
  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool garbled_ = false;
};

// Values are held to what the controls and the synthesizer take: a set from
// elsewhere may hold anything, and a pitch far outside its rows overflows the
// row arithmetic. A pitch outside the rows is silence, as the matrix shows it.
void holdToRanges(NoisePreset& p) {
  for (double& k : p.knobs) k = std::clamp(k, 0.0, kMostValue);
  p.padTune = std::clamp(p.padTune, 0.0, kMostValue);
  p.padTime = std::clamp(p.padTime, 0.0, kMostValue);
  for (int32_t& s : p.stepPitch)
    if (s < 0 || s > kMostPitch) s = 0;
  for (double& l : p.stepLength) l = std::clamp(l, 0.0, kMostStepLength);
  p.trigger = std::clamp(p.trigger, 0.0, kMostValue);
}

}  // namespace

std::string encode(const NoisePreset& preset, bool withPattern) {
  Writer w;
  for (int32_t f : preset.flags) w.i32(f);
  for (double k : preset.knobs) w.f64(k);
  w.f64(preset.padTune);
  w.f64(preset.padTime);
  // Flags, knobs and pad fill 24 + 56 + 16 = 96 bytes, so this ends the sound part at 100.
  w.i32(withPattern ? 1 : 0);
  if (withPattern) {
    for (int32_t p : preset.stepPitch) w.i32(p);
    for (double l : preset.stepLength) w.f64(l);
    w.f64(preset.trigger);
  }
  return w.take();
}

std::optional<NoisePreset> decode(std::string_view bytes) {
  // No set is longer than its pattern part reaches.
  if (bytes.size() < kSoundBytes || bytes.size() > kPatternBytes) return std::nullopt;
  Reader r(bytes);
  NoisePreset p;
  for (int32_t& f : p.flags) f = r.i32();
  for (double& k : p.knobs) k = r.f64();
  p.padTune = r.f64();
  p.padTime = r.f64();
  p.patternFlag = r.i32();
  if (p.patternFlag != 0 && p.patternFlag != 1) return std::nullopt;
  if (p.patternFlag == 1) {
    // A 100-byte set with flag 1 stops here, before the reads below would run past its end.
    if (bytes.size() < kPatternBytes) return std::nullopt;
    for (int32_t& s : p.stepPitch) s = r.i32();
    for (double& l : p.stepLength) l = r.f64();
    p.trigger = r.f64();
  }
  // Comes before the clamping, which would pass a NaN through and turn an infinity into a limit.
  if (r.garbled()) return std::nullopt;
  holdToRanges(p);
  return p;
}

}  // namespace noiseset
