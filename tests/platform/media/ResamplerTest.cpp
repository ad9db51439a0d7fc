// A sound brought to another rate a block at a time comes out as the whole
// of it brought there at once, whatever the blocks; through the table of the
// ratio's phases the same to within a step of the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/media/PhaseResampler.h"
#include "platform/media/WaveFile.h"

namespace {

struct Case {
  int32_t from, to, channels;
  int64_t frames, block;
};

std::string nameOf(const Case& c) {
  return std::to_string(c.from) + " to " + std::to_string(c.to) + ", " + std::to_string(c.channels) + " channels, " +
         std::to_string(c.frames) + " frames in blocks of " + std::to_string(c.block);
}

// Noise no louder than `loudest`: the sound converted whole, and block by
// block through `converter`.
template <class Converter>
void convertNoise(const Case& c, int16_t loudest, std::vector<int16_t>& whole, std::vector<int16_t>& blocks) {
  plat::media::Pcm16 pcm;
  pcm.rate = c.from;
  pcm.channels = c.channels;
  uint32_t state = 12345;
  for (int64_t i = 0; i < c.frames * c.channels; ++i) {
    state = state * 1103515245u + 12345u;
    pcm.samples.push_back(int16_t(int32_t(int16_t(state >> 16)) * loudest / 32767));
  }
  const std::vector<int16_t> in = pcm.samples;
  ASSERT_TRUE(plat::media::resample(pcm, c.to));
  whole = pcm.samples;
  Converter converter;
  ASSERT_TRUE(converter.open(c.from, c.to, c.channels));
  int64_t at = 0;
  do {
    const int64_t n = std::min(c.block, c.frames - at);
    ASSERT_TRUE(converter.convert(in.data() + at * c.channels, n, at + n >= c.frames, blocks));
    at += n;
  } while (at < c.frames);
}

TEST(Resampler, BlockByBlockGivesTheFramesOfTheWholeConversion) {
  const Case cases[] = {
      {63642, 44100, 2, 100000, 16384},  // a take played faster
      {30566, 44100, 2, 50000, 4096},    // slower
      {48000, 44100, 1, 30001, 777},     // blocks of an odd size
      {22050, 44100, 3, 20000, 20000},   // one block only
      {44100, 32000, 2, 5, 16384},       // shorter than a block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c));
    std::vector<int16_t> whole, blocks;
    convertNoise<plat::media::Resampler>(c, 32767, whole, blocks);
    EXPECT_EQ(blocks.size(), whole.size());
    EXPECT_TRUE(blocks == whole);
  }
}

TEST(PhaseResampler, MakesTheConvertersFramesToWithinRounding) {
  const Case cases[] = {
      {44100 * 140, 44100 * 97, 2, 200000, 16384},  // a take saved at 97 BPM
      {44100 * 140, 44100 * 180, 2, 50000, 4096},   // at 180
      {44100 * 140, 44100 * 97, 1, 30001, 777},     // one channel, blocks of an odd size
      {48000 * 140, 44100 * 97, 2, 20000, 16384},   // a take at 48 kHz: many phases
      {44100, 22050, 2, 14001, 1000},               // an end that falls on a frame
      {44100, 22050, 1, 14001, 1000},
      {44100 * 140, 44100 * 97, 2, 139, 16384},  // shorter than the kernel
      {44100, 32000, 2, 5, 16384},
      {44100 * 140, 44100 * 97, 2, 0, 16384},  // nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c));
    std::vector<int16_t> whole, blocks;
    // Loud, but never beyond full scale once converted.
    convertNoise<plat::media::PhaseResampler>(c, 16000, whole, blocks);
    ASSERT_EQ(blocks.size(), whole.size());
    int most = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) most = std::max(most, std::abs(blocks[i] - whole[i]));
    EXPECT_LE(most, 1);
  }
}

TEST(PhaseResampler, LeavesRatiosOfTooManyPhasesToTheConverter) {
  plat::media::PhaseResampler table;
  EXPECT_FALSE(table.open(44100, 44099, 2));
  EXPECT_FALSE(table.open(44100 * 140, 44100 * 97, 3));
}

}  // namespace
