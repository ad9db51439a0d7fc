// A sound brought to another rate a block at a time comes out as the whole
// of it brought there at once, whatever the blocks; through the table of the
// ratio's phases the same to within a step of the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "MediaFixture.h"
#include "support/WaveFiles.h"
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

plat::media::Pcm16 noise(int32_t rate, int32_t channels, int64_t frames, int16_t loudest) {
  plat::media::Pcm16 pcm;
  pcm.rate = rate;
  pcm.channels = channels;
  uint32_t state = 12345;
  for (int64_t i = 0; i < frames * channels; ++i) {
    state = state * 1103515245u + 12345u;
    pcm.samples.push_back(int16_t(int32_t(int16_t(state >> 16)) * loudest / 32767));
  }
  return pcm;
}

// Noise no louder than `loudest`: the sound converted whole, and block by
// block through `converter`.
template <class Converter>
void convertNoise(const Case& c, int16_t loudest, std::vector<int16_t>& whole, std::vector<int16_t>& blocks) {
  plat::media::Pcm16 pcm = noise(c.from, c.channels, c.frames, loudest);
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

// A thread that lends a hand while another converts makes frames of the
// very block under way: together they make the frames one makes alone. The
// noise goes on, block after block, until the helper has made a few shares.
TEST(PhaseResampler, MakesTheSameFramesWithAHelper) {
  const Case cases[] = {
      {44100 * 140, 44100 * 97, 2, 0, 16384},
      {44100 * 140, 44100 * 180, 1, 0, 4096},
      {44100 * 140, 44100 * 160, 2, 0, 777},
      {44100 * 140, 44100 * 120, 2, 0, 16384},
  };
  constexpr int kMostBlocks = 400;
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c));
    const plat::media::Pcm16 pcm = noise(c.from, c.channels, c.block, 16000);
    plat::media::PhaseResampler one, two;
    ASSERT_TRUE(one.open(c.from, c.to, c.channels));
    ASSERT_TRUE(two.open(c.from, c.to, c.channels));
    std::vector<int16_t> alone, helped;
    std::atomic<bool> done = false;
    std::atomic<int64_t> shares = 0;
    std::thread helper([&] {
      while (!done.load())
        if (two.help()) ++shares;
    });
    bool converted = true;
    for (int block = 1; block <= kMostBlocks && converted; ++block) {
      const bool last = block == kMostBlocks || (block > 2 && shares.load() >= 4);
      converted = one.convert(pcm.samples.data(), c.block, last, alone) &&
                  two.convert(pcm.samples.data(), c.block, last, helped);
      if (last) break;
    }
    done = true;
    helper.join();
    ASSERT_TRUE(converted);
    EXPECT_GT(shares.load(), 0) << "the helper made no frames";
    EXPECT_TRUE(helped == alone) << helped.size() << " samples, " << alone.size() << " alone";
  }
}

// A take is saved with the very samples whatever the build: each product is
// added to its sum in one rounding, as the optimised program does, in a
// debug build too. Checksums of the optimised program's frames.
TEST(PhaseResampler, MakesTheOptimisedProgramsFrames) {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "without fused multiply-add a sum takes two roundings";
  struct Golden {
    Case c;
    std::size_t samples;
    uint64_t checksum;
  };
  const Golden cases[] = {
      {{44100 * 140, 44100 * 180, 2, 4000, 4000}, 10286, 0x121df798ff5980b3u},
      {{44100 * 140, 44100 * 120, 2, 4000, 4000}, 6858, 0x1f7a8ffdb3cc9213u},
      {{44100 * 140, 44100 * 97, 1, 4000, 4000}, 2771, 0xf722058c08f37980u},
  };
  for (const Golden& g : cases) {
    SCOPED_TRACE(nameOf(g.c));
    const plat::media::Pcm16 pcm = noise(g.c.from, g.c.channels, g.c.frames, 16000);
    plat::media::PhaseResampler table;
    ASSERT_TRUE(table.open(g.c.from, g.c.to, g.c.channels));
    std::vector<int16_t> made;
    ASSERT_TRUE(table.convert(pcm.samples.data(), g.c.frames, true, made));
    uint64_t checksum = 1469598103934665603u;
    for (const int16_t v : made) checksum = (checksum ^ uint16_t(v)) * 1099511628211u;
    EXPECT_EQ(made.size(), g.samples);
    EXPECT_EQ(checksum, g.checksum) << std::hex << checksum;
  }
}

TEST(PhaseResampler, LeavesRatiosOfTooManyPhasesToTheConverter) {
  plat::media::PhaseResampler table;
  EXPECT_FALSE(table.open(44100, 44099, 2));
  EXPECT_FALSE(table.open(44100 * 140, 44100 * 97, 3));
}

// A converter working in floats reads each file's samples as floats that are
// exactly its 16-bit samples over 32768, whatever the file's coding, so a
// take converted from them is the one converted from its 16-bit samples.
class WaveReaderFloats : public MediaFixture {};

TEST_F(WaveReaderFloats, AreTheSixteenBitSamplesScaled) {
  struct FileCase {
    const char* what;
    std::function<bool(const std::filesystem::path&)> write;
  };
  const FileCase cases[] = {
      {"16-bit stereo",
       [](const std::filesystem::path& p) {
         return testsupport::wave::writeSine(p, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 1001);
       }},
      {"24-bit mono",
       [](const std::filesystem::path& p) {
         return testsupport::wave::writeSine(p, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 48000, 1001);
       }},
      {"float, past full scale and no numbers", testsupport::wave::writeDamagedFloats},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.write(plat::files::toHost("C:\\in.wav")));
    plat::media::WaveReader asShorts, asFloats;
    ASSERT_TRUE(asShorts.open("C:\\in.wav"));
    ASSERT_TRUE(asFloats.open("C:\\in.wav"));
    const int32_t channels = asShorts.channels();
    std::vector<int16_t> shorts(static_cast<std::size_t>(7 * channels));
    std::vector<float> floats(shorts.size());
    int64_t frames = 0;
    for (int64_t got = 1; got > 0; frames += got) {
      got = asShorts.read(shorts.data(), 7);
      ASSERT_EQ(asFloats.read(floats.data(), 7), got);
      for (std::size_t i = 0; i < static_cast<std::size_t>(got * channels); ++i)
        ASSERT_EQ(floats[i], float(shorts[i]) / 32768.0f) << "sample " << frames * channels + int64_t(i);
    }
    EXPECT_EQ(frames, asShorts.frames());
  }
}

// A WAV whose writer was killed before it put the lengths into its header
// (they say no frames) is made to say the whole frames on disk, a frame cut
// short cut off, and reads as far as it was written; with a chunk before its
// samples too. A file that is no PCM WAV is left as it is.
class MendedWave : public MediaFixture {};

TEST_F(MendedWave, ReadsAsFarAsItWasWritten) {
  namespace wave = testsupport::wave;
  const std::string samples = wave::sine16(1000, 2);
  const auto killed = [](const std::string& before) {
    // The lengths as the writer leaves them until it closes: none.
    return "RIFF" + wave::le32(0) + "WAVE" + wave::fmt(1, 2, 44100, 16) + before + "data" + wave::le32(0);
  };
  struct Cut {
    const char* what;
    std::string front;  // the file's bytes before its samples
    std::size_t sampleBytes;
    int64_t frames;  // -1: not mended
  };
  const Cut cuts[] = {
      {"after its header", killed(""), 0, 0},
      {"inside a frame", killed(""), 4 * 500 + 3, 500},
      {"after its last frame", killed(""), samples.size(), 1000},
      {"a chunk before its samples", killed(wave::chunk("LIST", "INFOabc")), 4 * 321 + 1, 321},
      {"no WAV", "RIFX" + std::string(40, '\0'), 400, -1},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.what);
    const std::string bytes = cut.front + samples.substr(0, cut.sampleBytes);
    ASSERT_TRUE(plat::files::writeAll("C:\\take.wav", bytes));
    EXPECT_EQ(plat::media::mendWaveLengths("C:\\take.wav"), cut.frames);
    std::string after;
    ASSERT_TRUE(plat::files::readAll("C:\\take.wav", after));
    if (cut.frames < 0) {
      EXPECT_EQ(after, bytes);
      continue;
    }
    EXPECT_EQ(after.size(), cut.front.size() + std::size_t(cut.frames) * 4);
    const wave::Samples read = wave::read(host("C:\\take.wav"));
    EXPECT_EQ(read.frames(), cut.frames);
    for (std::size_t i = 0; i < read.values.size(); ++i)
      ASSERT_EQ(int16_t(std::lround(read.values[i] * 32768.0f)),
                int16_t(uint8_t(samples[2 * i]) | (uint8_t(samples[2 * i + 1]) << 8)))
          << "sample " << i;
  }
}

// A file copied at another rate is converted while it is read and written:
// what is written is the whole conversion, in order; a stop, even with
// blocks under way, is told.
class CopyAtRate : public MediaFixture {};

TEST_F(CopyAtRate, WritesTheWholeConversionInOrderOrNothingWhenStopped) {
  struct CopyCase {
    plat::media::Kernel kernel;
    Case c;
  };
  using plat::media::Kernel;
  // Several blocks of the copy and a part of one.
  const int64_t frames = 16384 * 7 + 123;
  const CopyCase cases[] = {
      {Kernel::PhaseTable, {44100 * 140, 44100 * 97, 2, frames, 0}},
      {Kernel::PhaseTable, {44100 * 140, 44100 * 180, 1, frames, 0}},
      {Kernel::Converter, {48000, 44100, 2, frames, 0}},
      {Kernel::PhaseTable, {44100, 44100, 2, frames, 0}},  // copied as it is
  };
  for (const CopyCase& cc : cases) {
    const Case& c = cc.c;
    SCOPED_TRACE(nameOf(c));
    const plat::media::Pcm16 in = noise(44100, c.channels, c.frames, 16000);
    ASSERT_TRUE(plat::media::writeWaveFile("C:\\in.wav", in));
    // What the converter makes of it in one go.
    std::vector<int16_t> expected;
    if (c.from == c.to) {
      expected = in.samples;
    } else if (cc.kernel == Kernel::PhaseTable) {
      plat::media::PhaseResampler table;
      ASSERT_TRUE(table.open(c.from, c.to, c.channels));
      ASSERT_TRUE(table.convert(in.samples.data(), c.frames, true, expected));
    } else {
      plat::media::Pcm16 whole = in;
      whole.rate = c.from;
      ASSERT_TRUE(plat::media::resample(whole, c.to));
      expected = whole.samples;
    }
    for (const int stopAt : {0, 1, 4}) {
      SCOPED_TRACE("stopped at the block " + std::to_string(stopAt));
      plat::media::WaveReader reader;
      plat::media::WaveWriter writer;
      ASSERT_TRUE(reader.open("C:\\in.wav"));
      ASSERT_TRUE(writer.open("C:\\out.wav", 44100, c.channels));
      int asked = 0;
      const auto goOn = [&](double) { return stopAt == 0 || ++asked < stopAt; };
      const int64_t written = plat::media::copyAtRate(reader, c.from, c.to, writer, goOn, cc.kernel);
      if (stopAt != 0) {
        EXPECT_EQ(written, -1);
        continue;
      }
      ASSERT_TRUE(writer.commit());
      plat::media::Pcm16 out;
      ASSERT_TRUE(plat::media::readWaveFile("C:\\out.wav", out));
      EXPECT_EQ(written, out.frames());
      EXPECT_TRUE(out.samples == expected) << out.samples.size() << " samples, " << expected.size() << " expected";
    }
  }
}

}  // namespace
