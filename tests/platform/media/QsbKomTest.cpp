// MP3 to WAV in steps: progress per mille, the WAV file only once complete,
// cancel, and sources that do not start.
#include <string>

#include "MediaFixture.h"
#include "platform/media/QsbKom.h"

namespace {

using namespace plat::media;
namespace files = plat::files;

// Converts an MP3 file to a WAV file by calling one function again and again: SoundPlay starts the
// conversion, each SoundSchritt(0) does a piece and returns the progress, and SoundSchritt(1000)
// ends it early. No call carries a handle, so a running conversion is state that the tests share,
// and none may be left behind for the next one; TearDown ends it before the fixture cleans up.
class QsbKom : public MediaFixture {
 protected:
  void SetUp() override {
    MediaFixture::SetUp();
    // Three seconds of a stereo tone at 44.1 kHz: several steps.
    ASSERT_TRUE(mediatest::writeMp3(host("C:\\w\\song.mp3"), 44100, 2, 3 * 44100));
  }
  void TearDown() override {
    SoundSchritt(kSoundStepDone);
    MediaFixture::TearDown();
  }
};

TEST_F(QsbKom, ConvertsInStepsAndWritesTheWaveAtTheEnd) {
  ASSERT_EQ(SoundPlay("C:\\w\\song.mp3", 0, "C:\\w\\song.wav"), kSoundStarted);
  std::vector<int32_t> progress;
  // The limit of 100 ends the loop if the progress never reaches 1000.
  for (int i = 0; i < 100 && (progress.empty() || progress.back() < 1000); ++i) {
    progress.push_back(SoundSchritt(0));
    if (progress.back() < 1000) {
      EXPECT_FALSE(files::fileExists("C:\\w\\song.wav")) << "step " << i;
    }
  }
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1000);
  EXPECT_GE(progress.size(), 4u);  // 132300 frames in pieces of 32768
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress.front(), 0);

  Pcm16 wav;
  ASSERT_TRUE(readWaveFile("C:\\w\\song.wav", wav));
  EXPECT_EQ(wav.rate, 44100);
  EXPECT_EQ(wav.channels, 2);
  // An MP3 frame at this rate holds 1152 samples per channel, so the length may differ by up to
  // one frame.
  EXPECT_NEAR(double(wav.frames()), 3.0 * 44100, 1152.0);
  int peak = 0;
  for (int16_t s : wav.samples) peak = std::max(peak, std::abs(int(s)));
  EXPECT_GT(peak, 4000);  // the tone, not silence

  EXPECT_EQ(SoundSchritt(0), 1000);  // nothing runs any more
  // Ending after the finish must not delete the finished file.
  EXPECT_EQ(SoundSchritt(1000), 1000);
  EXPECT_TRUE(files::fileExists("C:\\w\\song.wav"));
}

TEST_F(QsbKom, EndingEarlyLeavesNoWave) {
  ASSERT_EQ(SoundPlay("C:\\w\\song.mp3", 0, "C:\\w\\song.wav"), kSoundStarted);
  EXPECT_LT(SoundSchritt(0), 1000);
  EXPECT_EQ(SoundSchritt(1000), 1000);
  EXPECT_FALSE(files::fileExists("C:\\w\\song.wav"));
  // Only song.mp3 may remain in the folder.
  EXPECT_TRUE(files::list("C:\\w\\*.*").size() == 1u) << "no temporary file left behind";
}

TEST_F(QsbKom, SourcesThatDoNotStart) {
  temp_.write("c/w/notes.mp3", std::string(4000, 'x'));
  struct Case {
    const char* source;
    const char* destination;
    int32_t result;
  } cases[] = {
      {"C:\\w\\missing.mp3", "C:\\w\\out.wav", kSoundCannotOpen},
      {"C:\\w\\notes.mp3", "C:\\w\\out.wav", kSoundNotMpeg},
      {"C:\\w\\song.mp3", "C:\\nofolder\\out.wav", kSoundCannotOpen},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoundPlay(c.source, 0, c.destination), c.result) << c.source;
    // A refused start leaves nothing running, so a caller that steps until 1000 stops at once.
    EXPECT_EQ(SoundSchritt(0), 1000) << c.source;
  }
  EXPECT_FALSE(files::fileExists("C:\\w\\out.wav"));
}

}  // namespace
