// The WAV files of the demo sounds and the unchanged-output rule of both tools.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "common/OutputFile.h"
#include "demo_sounds/DemoSounds.h"
#include "demo_sounds/Wav.h"
#include "platform/files/Files.h"
#include "support/TempDir.h"

namespace {

// Builds the value from the highest byte down, so the bytes 44 AC 00 00 give 0xAC44, which is
// 44100. Without the uint8_t cast a byte from 0x80 up could be sign-extended and overwrite the
// higher bits.
uint32_t le32(const std::string& s, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(s[at + i]);
  return v;
}
uint16_t le16(const std::string& s, std::size_t at) { return uint16_t(uint8_t(s[at]) | (uint8_t(s[at + 1]) << 8)); }

TEST(Wav, HeaderDescribesThePcmData) {
  struct Case {
    int channels;
    std::size_t frames;
  } cases[] = {{1, 10}, {2, 10}, {1, 0}};
  // For 10 stereo frames the data is 10 * 2 * 2 = 40 bytes, the file 84 and the RIFF size 76. The
  // case without frames must still give a complete header of 44 bytes.
  for (const Case& c : cases) {
    demo::Sound sound;
    sound.channels = c.channels;
    // -2 is stored as 0xFFFE, whose two bytes differ, so a swapped byte order shows up in the last
    // check.
    sound.samples.assign(c.frames * c.channels, int16_t(-2));
    std::string wav = demo::encodeWav(sound);
    const uint32_t data = uint32_t(c.frames * c.channels * 2);
    ASSERT_EQ(wav.size(), 44 + data);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, the tag and the size itself: 44 + data - 8.
    EXPECT_EQ(le32(wav, 4), 36 + data);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 16), 16u);  // the 16-byte format chunk readers expect
    EXPECT_EQ(le16(wav, 20), 1);    // PCM
    EXPECT_EQ(le16(wav, 22), c.channels);
    EXPECT_EQ(le32(wav, 24), 44100u);
    EXPECT_EQ(le32(wav, 28), 44100u * 2 * c.channels);
    EXPECT_EQ(le16(wav, 32), 2 * c.channels);
    EXPECT_EQ(le16(wav, 34), 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), data);
    // With no frames the file ends at byte 44 and there is no sample to read.
    if (c.frames) {
      EXPECT_EQ(le16(wav, 44), 0xFFFE);
    }
  }
}

TEST(DemoSounds, AreLoudWithoutClippingAndAlwaysTheSame) {
  for (const demo::DemoSound& s : demo::makeDemoSounds()) {
    EXPECT_TRUE(s.sound.channels == 1 || s.sound.channels == 2) << s.path;
    EXPECT_EQ(s.sound.sampleRate, 44100) << s.path;
    // 4000 frames are about 90 ms at 44100 Hz.
    EXPECT_GT(s.sound.frames(), 4000u) << s.path;
    int peak = 0;
    for (int16_t v : s.sound.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 20000) << s.path;
    // A peak at either end of the 16-bit range fails, since -32768 counts as 32768 here.
    EXPECT_LT(peak, 32767) << s.path;
  }
  // The same bytes every time, so unchanged outputs stay untouched.
  EXPECT_EQ(demo::encodeWav(demo::makeDemoSounds()[1].sound), demo::encodeWav(demo::makeDemoSounds()[1].sound));
}

TEST(OutputFile, IsRewrittenOnlyWhenItsBytesChange) {
  testsupport::TempDir dir;
  auto file = plat::files::toHostUnder(dir.path(), "Quelbo\\Morvel4\\a.bin");
  // The Windows path carries no drive and lands under the folder "c" of the given root.
  EXPECT_EQ(file, dir.path() / "c" / "Quelbo" / "Morvel4" / "a.bin");
  EXPECT_EQ(demo::writeIfChanged(file, "one"), demo::WriteResult::Written);
  const auto firstTime = std::filesystem::last_write_time(file);
  // Lets the clock move on, so that a needless rewrite would leave a later file time than
  // firstTime.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(demo::writeIfChanged(file, "one"), demo::WriteResult::Unchanged);
  EXPECT_EQ(std::filesystem::last_write_time(file), firstTime);
  // As long as "one", so comparing sizes alone would miss the change.
  EXPECT_EQ(demo::writeIfChanged(file, "two"), demo::WriteResult::Written);
  EXPECT_EQ(dir.read("c/Quelbo/Morvel4/a.bin"), "two");
  // Begins with the bytes already in the file, so comparing only the old length would miss the
  // change.
  EXPECT_EQ(demo::writeIfChanged(file, "twofold"), demo::WriteResult::Written);
  EXPECT_EQ(dir.read("c/Quelbo/Morvel4/a.bin"), "twofold");
  // No temporary file may stay behind beside the output.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

}  // namespace
