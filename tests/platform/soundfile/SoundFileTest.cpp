// Sound files from elsewhere: their layout read from the chunks, the hold of
// another program, and every common WAV form brought into the program's form.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/media/WaveFile.h"
#include "platform/soundfile/SoundFile.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"

namespace {

namespace sf = plat::soundfile;

using testsupport::wave::chunk;
using testsupport::wave::fmt;
using testsupport::wave::le32;
using testsupport::wave::riff;

// Builds files in memory chunk by chunk and compares what the parser finds. Frames are the data
// bytes divided by the bytes of one frame: 4000 bytes of 16-bit stereo at 4 bytes a frame give
// 1000, and 600 bytes of 24-bit stereo at 6 bytes give 100.
TEST(WaveHeader, IsReadFromTheChunksTheFileHolds) {
  const std::string data4000(4000, '\1');
  struct Case {
    const char* what;
    std::string bytes;
    bool riff, hasData;
    // dataBytes is what the file really holds: a chunk claiming 0xFFFFFFFF bytes with 300 behind
    // it counts as 300, which is 150 frames of 16-bit mono. Without a usable format chunk the data
    // bytes are still told, but frames is 0, since there is no frame size to divide by.
    int64_t dataBytes, frames;
    // Sample form alone does not decide this: 16-bit mono at 44.1 kHz is refused when its format
    // chunk has 18 bytes, while extra chunks around the data do no harm.
    bool programForm;
  };
  const Case cases[] = {
      {"canonical 44-byte header", riff(fmt(1, 2, 44100, 16) + chunk("data", data4000)), true, true, 4000, 1000, true},
      // A chunk before the data and one after it: file size - 44 would be wrong both ways.
      {"list chunk before, trailer after",
       riff(fmt(1, 2, 44100, 16) + chunk("LIST", std::string(101, 'x')) + chunk("data", data4000) +
            chunk("id3 ", std::string(500, 'y'))),
       true, true, 4000, 1000, true},
      {"data chunk claims more than the file holds",
       riff(fmt(1, 1, 44100, 16)) + "data" + le32(0xFFFFFFFFu) + std::string(300, '\0'), true, true, 300, 150, true},
      {"18-byte format chunk", riff(fmt(1, 1, 44100, 16, 2) + chunk("data", data4000)), true, true, 4000, 2000, false},
      {"8-bit mono", riff(fmt(1, 1, 44100, 8) + chunk("data", data4000)), true, true, 4000, 4000, false},
      {"24-bit stereo at 48 kHz", riff(fmt(1, 2, 48000, 24) + chunk("data", std::string(600, '\0'))), true, true, 600,
       100, false},
      {"float", riff(fmt(3, 2, 44100, 32) + chunk("data", data4000)), true, true, 4000, 500, false},
      {"no data chunk", riff(fmt(1, 2, 44100, 16)), true, false, 0, 0, false},
      {"format chunk too short", riff(chunk("fmt ", std::string(8, '\0')) + chunk("data", data4000)), true, true, 4000,
       0, false},
      {"not a RIFF file", std::string("ID3\3") + std::string(200, '\0'), false, false, 0, 0, false},
      {"cut inside the header", riff(fmt(1, 2, 44100, 16)).substr(0, 30), true, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file size is passed apart from the bytes; here both describe the whole file.
    const sf::WaveHeader h = sf::parseWaveHeader(c.bytes, int64_t(c.bytes.size()));
    EXPECT_EQ(h.riff, c.riff);
    EXPECT_EQ(h.hasData, c.hasData);
    EXPECT_EQ(h.dataBytes, c.dataBytes);
    EXPECT_EQ(h.frames(), c.frames);
    EXPECT_EQ(sf::isProgramForm(h), c.programForm);
  }
}

class SoundFileOnDisk : public ::testing::Test {
 protected:
  // Windows paths are resolved below the temporary folder, so "C:\w\" in the tests is the folder
  // c/w made here. It has to exist before a test writes its first file.
  void SetUp() override {
    plat::files::setRoot(temp_.path());
    std::filesystem::create_directories(temp_.path() / "c" / "w");
  }
  // A failed ASSERT in a helper leaves the helper and not the test, which then goes on without the
  // file.
  void put(const std::string& winPath, const std::string& bytes) { ASSERT_TRUE(plat::files::writeAll(winPath, bytes)); }

  // Takes a Windows path like put(), but the sine writer works on host paths, so the path is
  // translated first.
  bool writeSine(const std::string& winPath, int format, int channels, int rate, int frames) {
    return testsupport::wave::writeSine(plat::files::toHost(winPath), format, channels, rate, frames);
  }

  testsupport::TempDir temp_;
};

TEST_F(SoundFileOnDisk, AMissingAHeldAndAReadableFileAreToldApart) {
  const std::string path = "C:\\w\\held.wav";
  put(path, riff(fmt(1, 2, 44100, 16) + chunk("data", std::string(4000, '\0'))));
  sf::WaveHeader h;
  EXPECT_EQ(sf::readWaveHeader("C:\\w\\none.wav", h), sf::Access::Missing);
  {
    // The hold lasts to the end of this block. The same file must read as Locked inside it and as
    // Read after it, which shows that the hold is let go with the object.
    sf::FileHold hold(path);
    ASSERT_TRUE(hold.held());
    EXPECT_EQ(sf::readWaveHeader(path, h), sf::Access::Locked);
    // A refused read leaves the header as it was, so nothing half read can be taken for a result.
    EXPECT_FALSE(h.riff);
  }
  ASSERT_EQ(sf::readWaveHeader(path, h), sf::Access::Read);
  EXPECT_EQ(h.frames(), 1000);
  EXPECT_TRUE(sf::isProgramForm(h));
}

TEST_F(SoundFileOnDisk, EveryCommonWaveFormComesOutIn16Bit44kHz) {
  struct Case {
    const char* what;
    int format, channels, rate, frames;
    // Each input lasts 0.2 seconds, hence the same 8820 frames at 44.1 kHz: 9600 * 44100 / 48000 =
    // 8820, and 4410 frames at 22.05 kHz double.
    int64_t expectFrames;
  };
  const Case cases[] = {
      {"8-bit mono 44.1 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 44100, 8820, 8820},
      {"16-bit stereo 44.1 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 8820, 8820},
      {"24-bit mono 48 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 48000, 9600, 8820},
      {"32-bit float stereo 22.05 kHz", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 22050, 4410, 8820},
      {"16-bit stereo 96 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 96000, 19200, 8820},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeSine("C:\\w\\in.wav", c.format, c.channels, c.rate, c.frames));
    // From the second case on, out.wav is already there, so a conversion has to replace an
    // existing target.
    ASSERT_EQ(sf::convertToProgramForm("C:\\w\\in.wav", "C:\\w\\out.wav"), sf::Conversion::Done);
    sf::WaveHeader h;
    ASSERT_EQ(sf::readWaveHeader("C:\\w\\out.wav", h), sf::Access::Read);
    EXPECT_TRUE(sf::isProgramForm(h));
    EXPECT_EQ(h.channels, c.channels);
    // Two frames of play are left for the rounding of the new length.
    EXPECT_NEAR(double(h.frames()), double(c.expectFrames), 2.0);
    EXPECT_NEAR(testsupport::wave::read(plat::files::toHost("C:\\w\\out.wav")).peak(), 0.5, 0.02) << "the sound kept";
  }
}

// NaN and infinities in a float file come in as silence, and samples past
// full scale as full scale, instead of noise.
TEST_F(SoundFileOnDisk, ADamagedFloatFileComesInWithSilenceForWhatIsNoNumber) {
  ASSERT_TRUE(testsupport::wave::writeDamagedFloats(plat::files::toHost("C:\\w\\damaged.wav")));
  ASSERT_EQ(sf::convertToProgramForm("C:\\w\\damaged.wav", "C:\\w\\out.wav"), sf::Conversion::Done);
  // libsndfile wants the format field zero when it opens such a file for reading, and fills in the
  // rest itself.
  SF_INFO info{};
  SNDFILE* f = sf_open(plat::files::toHost("C:\\w\\out.wav").c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  std::vector<int16_t> in(static_cast<std::size_t>(info.frames));
  // The buffer has room for one sample a frame, so more channels would make the read below run
  // past its end.
  ASSERT_EQ(info.channels, 1);
  ASSERT_EQ(sf_readf_short(f, in.data(), info.frames), info.frames);
  sf_close(f);
  const auto damaged = testsupport::wave::damagedSamples();
  // The loop indexes both lists by the same number, so unequal lengths have to stop the test here.
  ASSERT_EQ(in.size(), damaged.size());
  for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(in[i], damaged[i].held16) << damaged[i].stored;
}

TEST_F(SoundFileOnDisk, AFileThatHoldsNoSoundIsNotConverted) {
  put("C:\\w\\text.wav", "just some words, no sound at all");
  EXPECT_EQ(sf::convertToProgramForm("C:\\w\\text.wav", "C:\\w\\out.wav"), sf::Conversion::NoSound);
  EXPECT_FALSE(plat::files::fileExists("C:\\w\\out.wav"));
  // A source that does not exist gives the same answer as one without sound; unlike
  // readWaveHeader, the conversion does not tell them apart.
  EXPECT_EQ(sf::convertToProgramForm("C:\\w\\none.wav", "C:\\w\\out.wav"), sf::Conversion::NoSound);
}

// A conversion goes a block at a time, telling the part done, and writes the
// frames the whole file read and converted at once gives; one given up
// leaves nothing behind.
TEST_F(SoundFileOnDisk, AConversionGoesInBlocksAndMayBeGivenUp) {
  struct Case {
    const char* what;
    int format, channels, rate;
  };
  const Case cases[] = {
      {"16-bit stereo 48 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000},
      {"float mono 22.05 kHz", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 22050},
      {"24-bit four channels 96 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 4, 96000},
      {"float stereo 44.1 kHz", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Three seconds and 77 frames: long enough for progress to be told more than once, and no
    // whole number of seconds.
    ASSERT_TRUE(writeSine("C:\\w\\in.wav", c.format, c.channels, c.rate, 3 * c.rate + 77));
    plat::media::Pcm16 whole;
    ASSERT_TRUE(plat::media::readWaveFile("C:\\w\\in.wav", whole));
    // Builds the reference from the whole file at once: at most the first two channels are kept
    // and then resampled. With four channels, frame 2 takes samples 8 and 9 and leaves out 10 and
    // 11.
    plat::media::Pcm16 expected{whole.rate, std::min(whole.channels, 2), {}};
    for (int64_t f = 0; f < whole.frames(); ++f)
      for (int ch = 0; ch < expected.channels; ++ch)
        expected.samples.push_back(whole.samples[std::size_t(f * whole.channels + ch)]);
    ASSERT_TRUE(plat::media::resample(expected, 44100));

    std::vector<double> told;
    ASSERT_EQ(sf::convertToProgramForm("C:\\w\\in.wav", "C:\\w\\out.wav",
                                       [&](double done) {
                                         told.push_back(done);
                                         return true;
                                       }),
              sf::Conversion::Done);
    plat::media::Pcm16 out;
    ASSERT_TRUE(plat::media::readWaveFile("C:\\w\\out.wav", out));
    EXPECT_EQ(out.rate, 44100);
    EXPECT_EQ(out.channels, expected.channels);
    // The samples must match exactly, so a seam between two blocks may not change even one.
    // Comparing inside EXPECT_TRUE keeps a failure from printing the sample lists.
    EXPECT_TRUE(out.samples == expected.samples) << out.frames() << " frames where " << expected.frames();
    EXPECT_GE(told.size(), 2u) << "nothing was asked between the blocks";
    // Equal neighbours are allowed; the part done just may not go back.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));

    int asked = 0;
    // The first call answers true and the second false, so the conversion is stopped after it has
    // got under way.
    EXPECT_EQ(sf::convertToProgramForm("C:\\w\\in.wav", "C:\\w\\gone.wav", [&](double) { return ++asked < 2; }),
              sf::Conversion::GivenUp);
    // in.wav and out.wav are the two files expected. Counting the folder, instead of looking for
    // gone.wav, also catches a leftover under another name.
    const auto files = std::distance(std::filesystem::directory_iterator(temp_.path() / "c" / "w"),
                                     std::filesystem::directory_iterator());
    EXPECT_EQ(files, 2) << "a conversion given up left a file";
  }
}

// Source and target are the same path, so the source must stay readable until its samples are no
// longer needed. 4800 frames at 48 kHz become 4800 * 44100 / 48000 = 4410.
TEST_F(SoundFileOnDisk, AFileIsConvertedInPlace) {
  ASSERT_TRUE(writeSine("C:\\w\\a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, 4800));
  ASSERT_EQ(sf::convertToProgramForm("C:\\w\\a.wav", "C:\\w\\a.wav"), sf::Conversion::Done);
  sf::WaveHeader h;
  ASSERT_EQ(sf::readWaveHeader("C:\\w\\a.wav", h), sf::Access::Read);
  EXPECT_TRUE(sf::isProgramForm(h));
  EXPECT_NEAR(double(h.frames()), 4410.0, 2.0);
}

}  // namespace
