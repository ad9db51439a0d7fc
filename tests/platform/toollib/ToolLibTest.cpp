/*
 * Checks the mixer volume and screen mode calls of the tool library. Both keep state between
 * calls, so the fixture resets the library before and after each test. Volumes are set and read
 * through the same function, then compared with what the sound device holds; mode calls are
 * checked through the log they leave.
 */
#include <gtest/gtest.h>

#include "platform/sounddevice/SoundDevice.h"
#include "platform/toollib/ToolLib.h"

namespace {

namespace tl = plat::toollib;

class ToolLib : public ::testing::Test {
 protected:
  void SetUp() override { tl::reset(); }
  void TearDown() override { tl::reset(); }
};

// The master volume is the wave volume the program's sound output is turned down by.
TEST_F(ToolLib, MasterVolumeIsReportedAndSetOnTheSoundOutput) {
  int32_t left = -1;
  int32_t right = -1;
  // The third argument picks the action: 2 fills in the volumes, 3 sets them, and 1 leaves the
  // arguments alone. After a reset the volume is 49152, three quarters of 65536.
  tl::AMixerVol(left, right, 2);
  EXPECT_EQ(left, 49152);
  EXPECT_EQ(right, 49152);

  struct Case {
    int32_t set;
    int32_t reported;
  };
  // Values are held to 0..65536, so 70000 reads back as 65536 and -5 as 0. Dividing by 65536, a
  // power of two, is exact in a double, so the device's factor can be compared for equality.
  for (const Case c : {Case{65536, 65536}, Case{0, 0}, Case{70000, 65536}, Case{-5, 0}, Case{1234, 1234}}) {
    int32_t l = c.set;
    int32_t r = c.set;
    tl::AMixerVol(l, r, 3);
    l = r = -1;
    tl::AMixerVol(l, r, 2);
    EXPECT_EQ(l, c.reported) << c.set;
    EXPECT_EQ(r, c.reported) << c.set;
    EXPECT_EQ(plat::sounddevice::waveVolume().left, c.reported / 65536.0) << c.set;
    EXPECT_EQ(plat::sounddevice::waveVolume().right, c.reported / 65536.0) << c.set;
  }
  int32_t untouched = 7;
  tl::AMixerVol(untouched, untouched, 1);
  EXPECT_EQ(untouched, 7);
}

TEST_F(ToolLib, ScreenModeCallsAreRecordedAndAnswered) {
  EXPECT_FALSE(tl::currentScreenMode());
  EXPECT_EQ(tl::AScreenMode(640, 480, 32), 0);
  EXPECT_EQ(tl::AScreenChange(640, 480, 16), 0);
  ASSERT_TRUE(tl::currentScreenMode());
  EXPECT_EQ(tl::currentScreenMode()->bitsPerPixel, 16);
  EXPECT_EQ(tl::AScreenMode98(800, 600, 24), 0);
  tl::AScreenExit();
  EXPECT_FALSE(tl::currentScreenMode());
  // Leaving the mode clears the current one but keeps the log, where the exit is itself the fourth
  // entry.
  const auto calls = tl::screenModeCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].function, "AScreenMode");
  EXPECT_EQ(calls[1].function, "AScreenChange");
  EXPECT_EQ(calls[2].function, "AScreenMode98");
  EXPECT_EQ(calls[2].width, 800);
  EXPECT_EQ(calls[3].function, "AScreenExit");
}

}  // namespace
