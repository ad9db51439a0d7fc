// The recording input: levels and lines, the input file taken in step with
// the clock, its peak, and the takes written from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/media/WaveFile.h"
#include "platform/toollib/ToolLib.h"
#include "support/AllocationWatch.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"

namespace {

namespace tl = plat::toollib;
using plat::media::Pcm16;

// One second of a ramp in the left channel (frame i holds i % 30000) and its
// negative in the right, at 44.1 kHz.
Pcm16 ramp(int32_t frames) {
  Pcm16 p;
  p.rate = 44100;
  p.channels = 2;
  for (int32_t i = 0; i < frames; ++i) {
    p.samples.push_back(int16_t(i % 30000));
    p.samples.push_back(int16_t(-(i % 30000)));
  }
  return p;
}

class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    tl::reset();
    before_ = plat::files::root();
    plat::files::setRoot(root_.path());
    std::filesystem::create_directories(root_.path() / "c");
    plat::clock::useFakeClock(1000);
    ::unsetenv("QUELBO_RECORD_INPUT");
  }
  void TearDown() override {
    plat::files::setWriteBudget(-1);
    tl::reset();
    ::unsetenv("QUELBO_RECORD_INPUT");
    plat::clock::useRealClock();
    plat::files::setRoot(before_);
  }
  void useInput(const Pcm16& pcm) {
    ASSERT_TRUE(plat::media::writeWaveFile("C:\\input.wav", pcm));
    ::setenv("QUELBO_RECORD_INPUT", (root_.path() / "c" / "input.wav").c_str(), 1);
  }
  Pcm16 takeAt(const char* path) {
    Pcm16 p;
    EXPECT_TRUE(plat::media::readWaveFile(path, p)) << path;
    return p;
  }
  testsupport::TempDir root_;
  std::filesystem::path before_;
};

TEST_F(Recording, LevelsAreReportedAndSetPerLine) {
  EXPECT_EQ(tl::AMixerInput(0, 0), 32768);
  EXPECT_EQ(tl::AMixerInput(0, 2), 32768);
  tl::AMixerInput(1000, 1);
  tl::AMixerInput(65534, 3);
  EXPECT_EQ(tl::AMixerInput(0, 0), 1000);
  EXPECT_EQ(tl::AMixerInput(0, 2), 65534);
  tl::AMixerInput(-4, 1);
  EXPECT_EQ(tl::AMixerInput(0, 0), 0);
}

TEST_F(Recording, OnlyLinesTheSystemHasAreSelected) {
  tl::setInputLines({"Mic", "CD Player"});
  struct Case {
    const char* name;
    int32_t answer;
    const char* selected;
  };
  for (const Case c :
       {Case{"microphone", 0, ""}, Case{"MIC", 1, "Mic"}, Case{"", 0, "Mic"}, Case{"cd player", 1, "CD Player"}}) {
    EXPECT_EQ(tl::ASelectInput2(c.name), c.answer) << c.name;
    EXPECT_EQ(tl::selectedLine(), c.selected) << c.name;
  }
}

TEST_F(Recording, TheTakeHoldsTheInputFileAsTheClockRan) {
  useInput(ramp(44100));
  EXPECT_EQ(tl::AGetInputPeek(), 0);  // no input yet
  tl::AStartInput();
  EXPECT_EQ(tl::inputSource(), "file");
  ASSERT_EQ(tl::AStartRecord("C:\\take.wav", 0), 1);
  for (int i = 0; i < 10; ++i) {
    plat::clock::advance(50);
    tl::AUpdateRecordTime(1.0f);
    EXPECT_GT(tl::AGetInputPeek(), 0);
  }
  ASSERT_EQ(tl::AStopRecord(), 1);
  tl::AUpdateRecordTime(-1.0f);
  const Pcm16 take = takeAt("C:\\take.wav");
  EXPECT_EQ(take.rate, 44100);
  ASSERT_EQ(take.frames(), 22050);  // half a second
  const Pcm16 input = ramp(22050);
  EXPECT_EQ(take.samples, input.samples);
}

// The take is written as the input comes: Stop takes only what came since
// the last pass, and tells the part taken before each stretch of input
// that waited (a program that could not pass for a while), the first one
// too, which it still writes whole and in order.
TEST_F(Recording, StopTakesWhatWaitedInStretchesAndTellsHowFarItIs) {
  struct Case {
    const char* what;
    int32_t passes, msApart;  // passes while recording, and the clock between them
    bool told;                // the stop tells its progress
  };
  for (const Case c : {Case{"passes every 50 ms", 40, 50, false}, Case{"one pass, then a minute", 1, 60000, true},
                       Case{"a pass after a minute, then another", 2, 60000, true}}) {
    SCOPED_TRACE(c.what);
    tl::reset();
    const int32_t frames = int32_t(int64_t(c.passes) * c.msApart * 44100 / 1000);
    useInput(ramp(frames));
    tl::AStartInput();
    ASSERT_EQ(tl::AStartRecord("C:\\take.wav", 0), 1);
    for (int32_t i = 0; i < c.passes; ++i) {
      if (i > 0) tl::AUpdateRecordTime(1.0f);
      plat::clock::advance(uint32_t(c.msApart));
    }
    const int64_t before = tl::takeFrames();
    std::vector<double> told;
    std::vector<int64_t> kept;  // the take's frames at each
    ASSERT_EQ(tl::AStopRecord([&](double done) {
                told.push_back(done);
                kept.push_back(tl::takeFrames());
              }),
              1);
    tl::AUpdateRecordTime(-1.0f);
    EXPECT_EQ(!told.empty(), c.told);
    if (!told.empty()) {
      EXPECT_EQ(told.front(), 0.0);
      EXPECT_EQ(kept.front(), before) << "a stretch was taken before the first question";
    }
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    for (std::size_t i = 1; i < told.size(); ++i) EXPECT_TRUE(told[i] > 0.0 && told[i] < 1.0) << told[i];
    const Pcm16 take = takeAt("C:\\take.wav");
    ASSERT_EQ(take.frames(), frames);
    EXPECT_EQ(take.samples, ramp(frames).samples);
  }
}

// A take given an end keeps the input up to it, whole and in order, and
// only measures what comes after it.
TEST_F(Recording, ATakeKeepsNothingPastItsEnd) {
  useInput(ramp(44100));
  tl::AStartInput();
  ASSERT_EQ(tl::AStartRecord("C:\\take.wav", 0), 1);
  tl::limitTake(11025);
  for (int i = 0; i < 10; ++i) {
    plat::clock::advance(100);
    tl::AUpdateRecordTime(1.0f);
    EXPECT_LE(tl::takeFrames(), 11025);
  }
  EXPECT_EQ(tl::takeFrames(), 11025);
  EXPECT_GT(tl::AGetInputPeek(), 0) << "the input past the end is still measured";
  ASSERT_EQ(tl::AStopRecord(), 1);
  const Pcm16 take = takeAt("C:\\take.wav");
  ASSERT_EQ(take.frames(), 11025);
  EXPECT_EQ(take.samples, ramp(11025).samples);
}

// A float input file is taken as floats, not as silence; what is no number
// in a damaged one is silence, the rest held to full scale.
TEST_F(Recording, AFloatInputFileIsTakenAsFloatsAndWhatIsNoNumberIsSilent) {
  const auto damaged = testsupport::wave::damagedSamples();
  std::vector<float> stored;
  for (int repeat = 0; repeat < 2000; ++repeat)
    for (const auto& d : damaged) stored.push_back(d.stored);
  ASSERT_TRUE(testsupport::wave::writeFloats(root_.path() / "c" / "input.wav", 1, stored));
  ::setenv("QUELBO_RECORD_INPUT", (root_.path() / "c" / "input.wav").c_str(), 1);
  tl::AStartInput();
  ASSERT_EQ(tl::AStartRecord("C:\\take.wav", 0), 1);
  for (int i = 0; i < 4; ++i) {
    plat::clock::advance(50);
    tl::AUpdateRecordTime(1.0f);
  }
  ASSERT_EQ(tl::AStopRecord(), 1);
  tl::AUpdateRecordTime(-1.0f);
  const Pcm16 take = takeAt("C:\\take.wav");
  ASSERT_EQ(take.frames(), 8820);
  for (int64_t i = 0; i < take.frames(); ++i) {
    const auto& d = damaged[static_cast<std::size_t>(i) % damaged.size()];
    ASSERT_EQ(take.samples[static_cast<std::size_t>(i * 2)], d.held16) << "frame " << i << ": " << d.stored;
    ASSERT_EQ(take.samples[static_cast<std::size_t>(i * 2 + 1)], d.held16) << "frame " << i << ": " << d.stored;
  }
}

TEST_F(Recording, InputBeforeTheDownbeatIsNotWritten) {
  useInput(ramp(44100));
  tl::AStartInput();
  tl::AStartRecord("C:\\take.wav", 0);
  plat::clock::advance(100);
  tl::AUpdateRecordTime(-0.2f);  // count-in still running
  plat::clock::advance(300);
  tl::AUpdateRecordTime(0.1f);  // the downbeat was 100 ms ago
  plat::clock::advance(100);
  tl::AUpdateRecordTime(0.2f);
  (void)tl::AStopRecord();
  const Pcm16 take = takeAt("C:\\take.wav");
  ASSERT_EQ(take.frames(), 8820);              // the 200 ms since the downbeat
  EXPECT_EQ(take.samples[0], int16_t(13230));  // input frame at 300 ms
}

TEST_F(Recording, PeakFollowsWhatCameInAndSilencePastTheFilesEnd) {
  Pcm16 loud = ramp(4410);  // 100 ms, peaks near 4409
  useInput(loud);
  tl::AStartInput();
  plat::clock::advance(50);
  EXPECT_EQ(tl::AGetInputPeek(), 2204);
  EXPECT_EQ(tl::AGetInputPeek(), 2204);  // no time passed: the last peak
  plat::clock::advance(50);
  EXPECT_EQ(tl::AGetInputPeek(), 4409);
  plat::clock::advance(50);
  EXPECT_EQ(tl::AGetInputPeek(), 0);
  tl::AStopInput();
  EXPECT_EQ(tl::AGetInputPeek(), 0);
}

TEST_F(Recording, WithoutAnInputFileTheTakeIsSilence) {
  ::setenv("QUELBO_RECORD_INPUT", (root_.path() / "missing.wav").c_str(), 1);
  tl::AStartInput();
  EXPECT_EQ(tl::inputSource(), "silence");
  tl::AStartRecord("C:\\take.wav", 0);
  plat::clock::advance(100);
  tl::AUpdateRecordTime(1.0f);
  EXPECT_EQ(tl::AGetInputPeek(), 0);
  (void)tl::AStopRecord();
  const Pcm16 take = takeAt("C:\\take.wav");
  EXPECT_EQ(take.frames(), 4410);
  EXPECT_TRUE(std::all_of(take.samples.begin(), take.samples.end(), [](int16_t v) { return v == 0; }));
}

// A take its file cannot take (a full disk) is held, and any stretch of its
// frames reads back as it came, up to its last frame and no further; once
// written, it is held no more.
TEST_F(Recording, AHeldTakeReadsBackAsItCame) {
  const int32_t frames = 22050;
  useInput(ramp(frames));
  tl::AStartInput();
  plat::files::setWriteBudget(0);
  ASSERT_EQ(tl::AStartRecord("C:\\take.wav", 0), 1);
  for (int i = 0; i < 5; ++i) {
    plat::clock::advance(100);
    tl::AUpdateRecordTime(1.0f);
  }
  EXPECT_EQ(tl::AStopRecord(), 0);
  ASSERT_EQ(tl::AHeldTakeFrames(), frames);
  const Pcm16 input = ramp(frames);
  struct Case {
    const char* what;
    int64_t first, count;
    bool read;
  };
  for (const Case c : {Case{"its start", 0, 100, true}, Case{"inside it", 7000, 3001, true},
                       Case{"up to its last frame", frames - 50, 50, true}, Case{"all of it", 0, frames, true},
                       Case{"nothing", 300, 0, true}, Case{"one frame past its end", frames - 50, 51, false},
                       Case{"before its start", -1, 10, false}}) {
    SCOPED_TRACE(c.what);
    std::vector<int16_t> out(static_cast<std::size_t>(std::max<int64_t>(c.count, 0) * 2), 1);
    ASSERT_EQ(tl::readHeldTake(c.first, c.count, out.data()), c.read);
    if (c.read) {
      EXPECT_TRUE(std::equal(out.begin(), out.end(), input.samples.begin() + c.first * 2)) << "not the frames taken";
    }
  }
  plat::files::setWriteBudget(-1);
  ASSERT_EQ(tl::AWriteHeldTake(), 1);
  EXPECT_EQ(takeAt("C:\\take.wav").samples, input.samples);
  std::vector<int16_t> out(2);
  EXPECT_FALSE(tl::readHeldTake(0, 1, out.data())) << "still held after it was written";
}

// What a take tells of its memory is what the memory promise counts for it:
// the frames written, and its pieces whole as a heap that counts every block
// it handed out sees them (a take of half a second holds a piece of minutes
// there), while it runs, while held for want of room, and once written.
TEST_F(Recording, WhatATakeTellsOfItsMemoryIsWhatItTakes) {
  const int32_t frames = 22050;
  useInput(ramp(frames));
  tl::AStartInput();
  const std::size_t heapBefore = testsupport::AllocationWatch::heapInUse();
  const auto agrees = [&](const char* what, int64_t held) {
    SCOPED_TRACE(what);
    const tl::TakeMemory told = tl::takeMemory();
    EXPECT_EQ(told.written, uint64_t(held) * 4);
    EXPECT_GE(told.reserved, told.written);
    if (!testsupport::AllocationWatch::sees()) return;
    const double taken = double(testsupport::AllocationWatch::heapInUse()) - double(heapBefore);
    EXPECT_NEAR(taken, double(told.reserved), double(1 << 20)) << "the heap's count beside the take's";
  };
  plat::files::setWriteBudget(0);
  ASSERT_EQ(tl::AStartRecord("C:\\take.wav", 0), 1);
  for (int i = 0; i < 5; ++i) {
    plat::clock::advance(100);
    tl::AUpdateRecordTime(1.0f);
  }
  agrees("running", frames);
  EXPECT_EQ(tl::AStopRecord(), 0);
  agrees("held", frames);
  plat::files::setWriteBudget(-1);
  ASSERT_EQ(tl::AWriteHeldTake(), 1);
  agrees("written", 0);
}

TEST_F(Recording, NoTakeWithoutAnOpenInput) {
  EXPECT_EQ(tl::AStartRecord("C:\\take.wav", 0), 0);
  EXPECT_EQ(tl::AStopRecord(), 0);
  EXPECT_FALSE(std::filesystem::exists(root_.path() / "c" / "take.wav"));
}

}  // namespace
