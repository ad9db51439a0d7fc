// A sound brought to another rate a block at a time comes out as the whole
// of it brought there at once, whatever the blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/media/WaveFile.h"

namespace {

TEST(Resampler, BlockByBlockGivesTheFramesOfTheWholeConversion) {
  const struct {
    int32_t from, to, channels;
    int64_t frames, block;
  } cases[] = {
      {63642, 44100, 2, 100000, 16384},  // a take played faster
      {30566, 44100, 2, 50000, 4096},    // slower
      {48000, 44100, 1, 30001, 777},     // blocks of an odd size
      {22050, 44100, 3, 20000, 20000},   // one block only
      {44100, 32000, 2, 5, 16384},       // shorter than a block
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + ", " + std::to_string(c.channels) +
                 " channels, blocks of " + std::to_string(c.block));
    plat::media::Pcm16 whole;
    whole.rate = c.from;
    whole.channels = c.channels;
    uint32_t noise = 12345;
    for (int64_t i = 0; i < c.frames * c.channels; ++i) {
      noise = noise * 1103515245u + 12345u;
      whole.samples.push_back(int16_t(noise >> 16));
    }
    const std::vector<int16_t> in = whole.samples;
    ASSERT_TRUE(plat::media::resample(whole, c.to));

    plat::media::Resampler blocks;
    ASSERT_TRUE(blocks.open(c.from, c.to, c.channels));
    std::vector<int16_t> out;
    for (int64_t at = 0; at < c.frames; at += c.block) {
      const int64_t n = std::min(c.block, c.frames - at);
      ASSERT_TRUE(blocks.convert(in.data() + at * c.channels, n, at + n >= c.frames, out));
    }
    EXPECT_EQ(out.size(), whole.samples.size());
    EXPECT_TRUE(out == whole.samples);
  }
}

}  // namespace
