// The noise set file: every field at its offset, both lengths read and
// written back byte for byte, and short or garbled files refused whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "features/generators/NoisePresetFile.h"

namespace {

using noiseset::NoisePreset;

// Puts the bytes together lowest first, whatever the host's own order: 101 is stored as 65 00 00
// 00 in hex. The cast to uint8_t keeps a byte above 7f from being sign-extended over the higher
// ones.
int32_t i32At(const std::string& b, std::size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(b[at + std::size_t(i)])) << (8 * i);
  return int32_t(u);
}
// The bits are gathered in an integer and copied, not converted, so the double comes out exactly
// as stored.
double f64At(const std::string& b, std::size_t at) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= uint64_t(uint8_t(b[at + std::size_t(i)])) << (8 * i);
  double v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// Every field with a value of its own.
NoisePreset distinct() {
  // The values differ so that swapped fields show up, and the numbers stay inside the ranges
  // decode() holds them to; otherwise the byte-for-byte round trip below would fail. The fractions
  // are exact in binary, so they can be compared with ==.
  NoisePreset p;
  for (int i = 0; i < noiseset::kFlags; ++i) p.flags[std::size_t(i)] = 100 + i;
  for (int i = 0; i < noiseset::kKnobs; ++i) p.knobs[std::size_t(i)] = 10.5 + i;
  p.padTune = 80.25;
  p.padTime = 88.75;
  for (int i = 0; i < 17; ++i) p.stepPitch[std::size_t(i)] = 1 + i;
  for (int i = 0; i < 16; ++i) p.stepLength[std::size_t(i)] = 0.25 + 0.25 * i;
  p.trigger = 296.125;
  return p;
}

TEST(NoisePresetFile, EveryFieldStandsAtItsOffset) {
  const std::string b = noiseset::encode(distinct(), true);
  ASSERT_EQ(b.size(), noiseset::kPatternBytes);
  const struct {
    const char* field;
    std::size_t offset;
    double value;
    bool isInt;
  } fields[] = {
      {"NG_MOD1", 0, 100, true},           {"NG_MOD2", 4, 101, true},
      {"NG_MOD3", 8, 102, true},           {"NG_MOD4", 12, 103, true},
      {"NG_RANDOM", 16, 104, true},        {"NG_PERMUTATE", 20, 105, true},
      {"NG_WAVE1_PITCH", 24, 10.5, false}, {"NG_WAVE2_PITCH", 32, 11.5, false},
      {"NG_PHASE", 40, 12.5, false},       {"NG_BALANCE", 48, 13.5, false},
      {"NG_TRIGGER", 56, 14.5, false},     {"NG_CUT_OFF", 64, 15.5, false},
      {"NG_D_TUNE", 72, 16.5, false},      {"pad tune", 80, 80.25, false},
      {"pad time", 88, 88.75, false},      {"pattern flag", 96, 1, true},
      {"step pitch 0", 100, 1, true},      {"step pitch 1", 104, 2, true},
      {"step pitch 16", 164, 17, true},    {"step length 1", 168, 0.25, false},
      {"step length 16", 288, 4.0, false}, {"trigger again", 296, 296.125, false},
  };
  // The offsets follow from the sizes: 6 flags of 4 bytes end at 24, 7 knobs of 8 at 80, the pad
  // pair at 96 and the pattern flag at 100. Then 17 pitches reach 168, 16 lengths 296, and the
  // last double ends the file at 304.
  for (const auto& f : fields) {
    if (f.isInt) {
      EXPECT_EQ(i32At(b, f.offset), int32_t(f.value)) << f.field;
    } else {
      EXPECT_EQ(f64At(b, f.offset), f.value) << f.field;
    }
  }
  const std::string sound = noiseset::encode(distinct(), false);
  ASSERT_EQ(sound.size(), noiseset::kSoundBytes);
  EXPECT_EQ(i32At(sound, 96), 0);
  // A sound-only set is the same first 96 bytes with a zero flag behind them.
  EXPECT_EQ(sound, b.substr(0, 96) + std::string(4, '\0'));
}

TEST(NoisePresetFile, BothFormsReadBackAndWriteBackByteForByte) {
  for (bool withPattern : {false, true}) {
    const std::string bytes = noiseset::encode(distinct(), withPattern);
    const auto read = noiseset::decode(bytes);
    ASSERT_TRUE(read) << withPattern;
    EXPECT_EQ(read->patternFlag, withPattern ? 1 : 0);
    EXPECT_EQ(noiseset::encode(*read, withPattern), bytes) << withPattern;
  }
  // Without the flag the pattern bytes behind the sound part are not read.
  std::string longer = noiseset::encode(distinct(), false) + std::string(204, '\x7f');
  // With 100 + 204 bytes this has the full length of a set with a pattern, so the flag alone
  // decides, not the size.
  const auto read = noiseset::decode(longer);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->stepPitch, (std::array<int32_t, 17>{}));
}

TEST(NoisePresetFile, ValuesOutsideTheirRangesAreHeldToThem) {
  // A pitch outside the rows is silence (the matrix shows none); the rest go to the nearest end.
  const struct {
    const char* what;
    void (*set)(NoisePreset&);
    // Lambdas without captures convert to plain function pointers, so a row can carry both its
    // change and its check.
    bool (*holds)(const NoisePreset&);
  } cases[] = {
      {"pitch INT_MIN", [](NoisePreset& p) { p.stepPitch[1] = std::numeric_limits<int32_t>::min(); },
       [](const NoisePreset& p) { return p.stepPitch[1] == 0; }},
      {"pitch 26", [](NoisePreset& p) { p.stepPitch[16] = 26; },
       [](const NoisePreset& p) { return p.stepPitch[16] == 0; }},
      {"pitch 25", [](NoisePreset& p) { p.stepPitch[2] = 25; },
       [](const NoisePreset& p) { return p.stepPitch[2] == 25; }},
      {"knob below 0", [](NoisePreset& p) { p.knobs[0] = -1e300; },
       [](const NoisePreset& p) { return p.knobs[0] == 0; }},
      {"pad above 1000", [](NoisePreset& p) { p.padTime = 1e9; },
       [](const NoisePreset& p) { return p.padTime == 1000; }},
      {"step length 6", [](NoisePreset& p) { p.stepLength[3] = 6; },
       [](const NoisePreset& p) { return p.stepLength[3] == 5; }},
      {"trigger below 0", [](NoisePreset& p) { p.trigger = -3; }, [](const NoisePreset& p) { return p.trigger == 0; }},
  };
  for (const auto& c : cases) {
    // Each row starts from a valid set and spoils one value. Pitch 25 is the highest row and must
    // survive, while 26 becomes 0 and not 25.
    NoisePreset p = distinct();
    c.set(p);
    const auto read = noiseset::decode(noiseset::encode(p, true));
    ASSERT_TRUE(read) << c.what;
    EXPECT_TRUE(c.holds(*read)) << c.what;
  }
}

TEST(NoisePresetFile, AShortOrGarbledFileIsRefusedWhole) {
  const std::string full = noiseset::encode(distinct(), true);
  std::string nan = full;
  const double n = std::numeric_limits<double>::quiet_NaN();
  // Offset 40 is the third knob, 24 + 2 * 8. A finite value out of range is held to its end, but
  // NaN has no nearest end, so the whole file is refused.
  std::memcpy(nan.data() + 40, &n, sizeof n);
  std::string infiniteStep = full;
  const double inf = std::numeric_limits<double>::infinity();
  // Offset 200 is the fifth step length, 168 + 4 * 8. Infinity is refused as well, not held to 5
  // like a finite 6.
  std::memcpy(infiniteStep.data() + 200, &inf, sizeof inf);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"one byte short of the sound part", full.substr(0, 99)},
      {"pattern announced, one byte missing", full.substr(0, 303)},
      {"pattern announced, sound part only", full.substr(0, 100)},
      {"a knob that is no number", nan},
      {"a step length that is no number", infiniteStep},
  };
  for (const auto& c : cases) EXPECT_FALSE(noiseset::decode(c.bytes)) << c.what;
}

}  // namespace
