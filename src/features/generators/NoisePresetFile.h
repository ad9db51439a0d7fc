#pragma once
// The noise generator's set file (".qbm"): fixed-width little-endian fields
// with no header, no version and no checksum. The sound part is 100 bytes;
// with its pattern part the file is 304 bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace noiseset {

inline constexpr std::size_t kSoundBytes = 100;
inline constexpr std::size_t kPatternBytes = 304;
// The ranges values are held to when read: knobs, pad and trigger; step pitch
// (0 silent); step length (its scroller's top value included).
inline constexpr double kMostValue = 1000.0;
inline constexpr int32_t kMostPitch = 25;
inline constexpr double kMostStepLength = 5.0;

// The six button flags in file order and the seven knobs in file order.
enum Flag { Mod1, Mod2, Mod3, Mod4, Random, Permutate, kFlags };
enum Knob { Wave1Pitch, Wave2Pitch, Phase, Balance, Trigger, CutOff, DTune, kKnobs };

struct NoisePreset {
  std::array<int32_t, kFlags> flags{};  // offsets 0..20: 1 when the button was active
  std::array<double, kKnobs> knobs{};   // offsets 24..72: scroller values 0..1000
  double padTune = 0.0;                 // offset 80: the XY pad's vertical value
  double padTime = 0.0;                 // offset 88: its horizontal value
  int32_t patternFlag = 0;              // offset 96: 1 when the pattern part follows
  // The pattern part, read only when patternFlag is 1.
  std::array<int32_t, 17> stepPitch{};  // offset 100: entry 0 belongs to no step
  std::array<double, 16> stepLength{};  // offset 168: the step-length scrollers' values
  double trigger = 0.0;                 // offset 296: the trigger knob once more
};

// The bytes of a set: 100 without the pattern, 304 with it (the pattern flag
// is written as 1 or 0 accordingly, whatever the preset holds).
std::string encode(const NoisePreset& preset, bool withPattern);
// A set read from a file. A file shorter than its pattern flag announces,
// longer than a set with its pattern, whose pattern flag is neither 0 nor 1,
// or holding a value that is no number, is refused whole (nothing), so the
// current sound is kept; bytes past what the flag announces are not read.
// Values outside their ranges are held to them.
std::optional<NoisePreset> decode(std::string_view bytes);

}  // namespace noiseset
