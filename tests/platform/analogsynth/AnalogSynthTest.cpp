#include <gtest/gtest.h>

#include "platform/analogsynth/AnalogSynth.h"

namespace {

namespace as = plat::analogsynth;

TEST(AnalogSynth, StepAndRecordLengthFollowPlaybackUntilStopped) {
  as::fnCleanup();
  EXPECT_EQ(as::fnGetStepPos(), 0);
  EXPECT_EQ(as::fnGetRecordLength(), 0);

  as::startPlayback(5);
  as::startRecording(1200);
  EXPECT_EQ(as::fnGetStepPos(), 5);
  EXPECT_EQ(as::fnGetRecordLength(), 1200);

  as::fnStop();
  EXPECT_FALSE(as::isPlaying());
  EXPECT_FALSE(as::isRecording());
  EXPECT_EQ(as::fnGetStepPos(), 0);
  EXPECT_EQ(as::fnGetRecordLength(), 0);

  as::startPlayback(3);
  as::fnCleanup();
  EXPECT_FALSE(as::isPlaying());
}

}  // namespace
