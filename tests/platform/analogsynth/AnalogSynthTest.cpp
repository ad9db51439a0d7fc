/*
 * Drives the synth's transport, recorder and file output through its fn entry points, with a fake
 * clock in place of real time. The tests set the steps, start playing, advance the clock by some
 * milliseconds and compare the step position or the recorded frames with what that time amounts to
 * at 44100 frames a second. The fixture resets the synth before and after each test and moves the
 * file root to a temporary folder, so takes are written and read back there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/analogsynth/AnalogSynth.h"
#include "platform/analogsynth/StepSynth.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/audioengine/song/Sound.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "support/TempDir.h"

namespace {

namespace as = plat::analogsynth;

double rms(const std::vector<float>& s, int64_t from, int64_t to) {
  double sum = 0;
  // The samples are interleaved stereo, so the left value of frame i sits at index 2 * i.
  for (int64_t i = from; i < to; ++i) sum += double(s[std::size_t(i) * 2]) * s[std::size_t(i) * 2];
  return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = plat::files::root();
    plat::files::setRoot(dir_.path());
    std::filesystem::create_directories(dir_.path() / "c" / "NOISESAV");
    plat::clock::useFakeClock(1000);
    as::reset();
  }
  void TearDown() override {
    as::reset();
    plat::clock::useRealClock();
    // Runs before dir_ is destroyed, so the file root no longer points into the temporary folder
    // when its owner goes away.
    plat::files::setRoot(savedRoot_);
  }
  static void every(int32_t pitch) {
    // Steps are numbered from 1 at this entry point, while fnGetStepPos counts from 0.
    for (int s = 1; s <= 16; ++s) as::fnSetStepPitch(s, pitch);
  }
  testsupport::TempDir dir_;
  std::filesystem::path savedRoot_;
};

TEST_F(Library, TheLengthOfARecordingIsBarsOfFrames) {
  // Lengths outside 1 to 16 bars are pulled to the nearer end: 0 gives one bar and 32 gives
  // sixteen.
  const struct {
    int32_t bars, frames;
  } cases[] = {{1, 75600}, {2, 151200}, {4, 302400}, {8, 604800}, {16, 1209600}, {0, 75600}, {32, 1209600}};
  for (const auto& c : cases) EXPECT_EQ(as::fnSetLength(c.bars), c.frames) << c.bars;
}

TEST_F(Library, TheStepFollowsTheClockFromTheFirstStep) {
  EXPECT_EQ(as::fnGetStepPos(), 0);
  as::fnPlay();
  // A step is 75600 / 16 = 4725 frames, about 107.14 ms, so 107 ms is still step 0 and 108 ms is
  // step 1. The bar ends at about 1714.29 ms, so 1715 ms is back at step 0.
  const struct {
    uint32_t ms;
    int32_t step;
  } cases[] = {{0, 0}, {107, 0}, {108, 1}, {536, 5}, {1714, 15}, {1715, 0}, {1929, 2}};
  const uint32_t start = plat::clock::now();
  for (const auto& c : cases) {
    // The cases hold times since the start, but advance takes a difference. Keep them in ascending
    // order: the unsigned subtraction would wrap for an earlier time.
    plat::clock::advance(start + c.ms - plat::clock::now());
    EXPECT_EQ(as::fnGetStepPos(), c.step) << c.ms;
  }
  as::fnPlay();  // starts again at the first step
  EXPECT_EQ(as::fnGetStepPos(), 0);
  as::fnStop();
  EXPECT_FALSE(as::isPlaying());
}

TEST_F(Library, ARecordingGrowsWithTheClockUpToItsLengthAndIsWrittenAsRealSound) {
  every(13);
  as::fnPlay();
  as::fnEndRecord();
  const int32_t length = as::fnSetLength(1);
  as::fnStartRecord();
  EXPECT_EQ(as::fnGetRecordLength(), 0);
  plat::clock::advance(1000);
  EXPECT_EQ(as::fnGetRecordLength(), 44100);
  plat::clock::advance(5000);
  // Six seconds would be 264600 frames, but the take stops at the 75600 of its single bar.
  EXPECT_EQ(as::fnGetRecordLength(), length);

  ASSERT_EQ(as::fnWriteFile("C:\\NOISESAV\\moph_001.wav"), 1);
  plat::audioengine::SoundData wav;
  ASSERT_TRUE(plat::audioengine::readWave("C:\\NOISESAV\\moph_001.wav", wav));
  EXPECT_EQ(wav.frames(), length);
  EXPECT_GT(rms(wav.samples, 0, wav.frames()), 0.02);
}

// The song's speed (tempo / base tempo) drives the loop: a bar lasts a bar
// of the song, and a bar's recording is a bar at the base tempo.
TEST_F(Library, TheLoopAndTheRecordingFollowTheSongsTempo) {
  const struct { double bpm; } cases[] = {{90}, {114}, {140}, {180}};
  for (const auto& c : cases) {
    plat::audioengine::SetMasterPitch(c.bpm / 140.0);
    every(13);
    as::fnPlay();
    as::fnSetLength(1);
    as::fnStartRecord();
    const double barMs = 4 * 60000.0 / c.bpm;
    // Cutting to whole milliseconds lands just before the middle of the bar: at 90 BPM 1333 of
    // 1333.33 ms, which is still step 7.
    plat::clock::advance(uint32_t(barMs / 2));
    EXPECT_EQ(as::fnGetStepPos(), 7) << c.bpm << " BPM: half a bar in, the eighth step";
    plat::clock::advance(uint32_t(barMs) + 50);
    EXPECT_EQ(as::fnGetRecordLength(), as::kFramesPerBar) << c.bpm;
    as::fnStop();
  }
  // TearDown does not touch the audio engine, so the changed master pitch is cleared here.
  plat::audioengine::resetForTests();
}

TEST_F(Library, ChangesDuringARecordingAreHeardFromWhenTheyWereMade) {
  every(13);
  as::fnPlay();
  as::fnSetLength(2);
  as::fnStartRecord();
  // This is frame 75587, 13 short of the bar line at 75600.
  plat::clock::advance(1714);
  every(0);  // the second bar is silent
  plat::clock::advance(2000);
  const auto& take = as::lastRecording();
  ASSERT_EQ(as::fnGetRecordLength(), 2 * as::kFramesPerBar);
  EXPECT_GT(rms(take, 0, as::kFramesPerBar), 0.02);
  // The first 4410 frames, a tenth of a second, are left out so the last note can die away.
  EXPECT_LT(rms(take, as::kFramesPerBar + 4410, 2 * as::kFramesPerBar), 1e-4);
}

TEST_F(Library, StoppingOrEndingKeepsWhatWasRecordedAndNothingIsWrittenWithoutARecording) {
  EXPECT_EQ(as::fnWriteFile("C:\\take.wav"), 0);
  EXPECT_FALSE(plat::files::fileExists("C:\\take.wav"));

  every(5);
  as::fnPlay();
  as::fnSetLength(4);
  as::fnStartRecord();
  plat::clock::advance(500);
  as::fnStop();
  plat::clock::advance(3000);
  EXPECT_EQ(as::fnGetRecordLength(), 22050);
  EXPECT_FALSE(as::isRecording());

  as::fnPlay();
  as::fnStartRecord();
  plat::clock::advance(250);
  as::fnEndRecord();
  plat::clock::advance(1000);
  // The second take starts from zero: 250 ms give 11025 frames, not added to the 22050 kept
  // before.
  EXPECT_EQ(as::fnGetRecordLength(), 11025);
  EXPECT_EQ(as::fnWriteFile("C:\\take.wav"), 1);
  EXPECT_EQ(plat::files::fileExists("C:\\take.wav"), true);
}

TEST_F(Library, CleanupForgetsEverything) {
  EXPECT_EQ(as::fnPrepare(), 1);
  EXPECT_TRUE(as::isPrepared());
  as::fnPlay();
  as::fnStartRecord();
  plat::clock::advance(100);
  as::fnCleanup();
  EXPECT_FALSE(as::isPrepared());
  EXPECT_FALSE(as::isPlaying());
  EXPECT_EQ(as::fnGetRecordLength(), 0);
}

}  // namespace
