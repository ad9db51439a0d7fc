// A sound made while it plays, on the fake clock: its player waits for a
// maker slow in real time (a busy machine) until the frames are there, so
// the sound written is the same at any load, and the wait counts as a
// pause of the player's thread, not as the screen held.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audioengine/song/SoundStream.h"
#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"

namespace {

TEST(SoundStream, OnTheFakeClockASlowMakerIsWaitedForAsAPause) {
  plat::clock::useFakeClock(1000);
  constexpr auto kFirstBlock = std::chrono::milliseconds(100);
  constexpr int64_t kFrames = 1024;
  std::vector<float> out(std::size_t(kFrames) * 2, 0.0f);
  uint64_t waited = 0, paused = 0;
  {
    bool first = true;
    plat::audioengine::SoundStream stream(kFrames * 64, [&](float* block, int64_t count) {
      if (std::exchange(first, false)) std::this_thread::sleep_for(kFirstBlock);
      for (int64_t i = 0; i < count * 2; ++i) block[i] = 0.5f;
      return count;
    });
    const uint64_t from = plat::clock::realMicros(), slept = plat::clock::realMicrosSlept();
    stream.mixInto(0, out.data(), kFrames, 1.0f, 1.0f);
    waited = plat::clock::realMicros() - from;
    paused = plat::clock::realMicrosSlept() - slept;
  }
  plat::clock::useRealClock();
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 0.5f) << "sample " << i << " missed";
  EXPECT_GE(paused, uint64_t(80'000)) << "the wait for the maker counted as the player's work";
  EXPECT_LE(paused, waited);
}

}  // namespace
