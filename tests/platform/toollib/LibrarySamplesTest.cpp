// A library sample taken out of its block file with its loop part, and a
// wave re-pitched.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/Files.h"
#include "platform/media/WaveFile.h"
#include "platform/toollib/ToolLib.h"
#include "support/TempDir.h"

namespace {

namespace tl = plat::toollib;
using plat::media::Pcm16;

class LibrarySamples : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::files::setRoot(temp_.path());
    std::filesystem::create_directories(temp_.path() / "c" / "QSB");
    // Frame i holds i on the left and -i on the right: every frame tells where it came from.
    Pcm16 block;
    block.rate = 44100;
    block.channels = 2;
    for (int16_t i = 0; i < 1000; ++i) block.samples.insert(block.samples.end(), {i, int16_t(-i)});
    ASSERT_TRUE(plat::media::writeWaveFile(kBlock, block));
  }
  // Checks that the wave is stereo at 44.1 kHz and returns its left samples. As the left sample of
  // a block frame is its own number, the result reads as a list of the frames copied, with 0 for
  // silence.
  static std::vector<int16_t> lefts(const std::string& path) {
    Pcm16 pcm;
    EXPECT_TRUE(plat::media::readWaveFile(path, pcm));
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.rate, 44100);
    std::vector<int16_t> out;
    for (int64_t i = 0; i < pcm.frames(); ++i) out.push_back(pcm.samples[std::size_t(i * 2)]);
    return out;
  }
  static constexpr const char* kBlock = "C:\\QSB\\QSBBLOCKA";
  static constexpr const char* kTarget = "C:\\qsbTemp.wav";
  testsupport::TempDir temp_;
};

TEST_F(LibrarySamples, TheStretchIsFollowedByItsLoopPartOrBySilence) {
  using V = std::vector<int16_t>;
  // All positions and lengths count frames except outputLength, which has two units to a frame: 8
  // asks for four frames and 18 for nine.
  struct Case {
    const char* what;
    int32_t start, length, loopStart, loopLength, outputLength;
    V expected;
  };
  // In the loop case two frames of the stretch leave seven to fill, so the three loop frames run
  // twice and then stop after the first, in the middle of a pass.
  const Case cases[] = {
      {"exactly the stretch", 10, 4, 0, 0, 8, V{10, 11, 12, 13}},
      {"cut to the output length", 10, 4, 0, 0, 4, V{10, 11}},
      {"silence after a short sample", 10, 2, 0, 0, 8, V{10, 11, 0, 0}},
      {"the loop part over and over", 10, 2, 500, 3, 18, V{10, 11, 500, 501, 502, 500, 501, 502, 500}},
      {"a stretch past the block's end is cut", 998, 5, 0, 0, 6, V{998, 999, 0}},
      {"a loop part outside the block adds nothing", 10, 2, 5000, 3, 8, V{10, 11, 0, 0}},
      {"no output length: the stretch as it is", 20, 3, 0, 0, 0, V{20, 21, 22}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case writes over the same target, so a longer result left from the case before would
    // show up as extra frames.
    ASSERT_EQ(tl::ADecompress(kBlock, c.start, c.length, c.loopStart, c.loopLength, c.outputLength, kTarget), 1);
    EXPECT_EQ(lefts(kTarget), c.expected);
  }
}

TEST_F(LibrarySamples, NothingIsWrittenFromABlockThatCannotBeRead) {
  EXPECT_EQ(tl::ADecompress("C:\\QSB\\QSBBLOCKB", 0, 10, 0, 0, 20, kTarget), 0);
  EXPECT_FALSE(plat::files::fileExists(kTarget));
}

TEST_F(LibrarySamples, ARepitchedWaveIsShorterByItsFactor) {
  // An output length of 2000 gives all 1000 frames of the block as the wave to be re-pitched.
  ASSERT_EQ(tl::ADecompress(kBlock, 0, 1000, 0, 0, 2000, kTarget), 1);
  struct Case {
    float factor;
    int64_t frames;  // about
  };
  // The expected length is 1000 divided by the factor: 1000 / 1.25 is 800 and 1000 / 0.75 is about
  // 1333. The rate must stay 44100, as lefts() checks, so the change has to be in the samples
  // themselves.
  for (const Case c : {Case{1.0f, 1000}, Case{1.25f, 800}, Case{0.75f, 1333}}) {
    SCOPED_TRACE(c.factor);
    ASSERT_EQ(tl::APitchWaveFile(kTarget, "C:\\PitchQsbTemp.wav", c.factor), 1);
    EXPECT_NEAR(double(lefts("C:\\PitchQsbTemp.wav").size()), double(c.frames), 2.0);
  }
  // A factor of zero or below is refused, and so is a missing source; neither may leave a target
  // file behind.
  for (float bad : {0.0f, -1.0f}) EXPECT_EQ(tl::APitchWaveFile(kTarget, "C:\\bad.wav", bad), 0) << bad;
  EXPECT_EQ(tl::APitchWaveFile("C:\\none.wav", "C:\\bad.wav", 1.0f), 0);
  EXPECT_FALSE(plat::files::fileExists("C:\\bad.wav"));
}

}  // namespace
