#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"

namespace {

using plat::clock::elapsed;
using plat::clock::reached;

TEST(Clock, DeadlinesSurviveTheWrapAround) {
  struct Case {
    uint32_t now, deadline;
    bool reached;
  };
  const Case cases[] = {
      {100, 100, true},
      {99, 100, false},
      {0xFFFFFFF0u, 0x00000010u, false},  // deadline past the wrap, not yet reached
      {0x00000010u, 0xFFFFFFF0u, true},   // clock wrapped past the deadline
      {0x00000005u, 0x00000005u, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reached(c.now, c.deadline), c.reached) << c.now << " vs " << c.deadline;
  }
  EXPECT_EQ(elapsed(0xFFFFFFF0u, 0x10u), 0x20);
  EXPECT_EQ(elapsed(0x10u, 0xFFFFFFF0u), -0x20);
}

TEST(Clock, FakeClockMovesOnlyWhenToldOrSlept) {
  plat::clock::useFakeClock(0xFFFFFF00u);
  EXPECT_EQ(plat::clock::now(), 0xFFFFFF00u);
  plat::clock::advance(0x80);
  plat::clock::sleep(0x90);
  EXPECT_EQ(plat::clock::now(), 0x10u);
  plat::clock::useRealClock();
  EXPECT_FALSE(plat::clock::isFake());
}

// The program's own pauses are summed, what was asked and what they took;
// plain sleeps are not.
TEST(Clock, PausesAreSummed) {
  const plat::clock::PauseTotals before = plat::clock::pauseTotals();
  plat::clock::useFakeClock(1000);
  plat::clock::pause(10);
  plat::clock::sleep(5);
  EXPECT_EQ(plat::clock::now(), 1015u);
  plat::clock::useRealClock();
  plat::clock::pause(3);
  const plat::clock::PauseTotals after = plat::clock::pauseTotals();
  EXPECT_EQ(after.calls - before.calls, 2u);
  EXPECT_EQ(after.requestedMs - before.requestedMs, 13u);
  EXPECT_GE(after.spentUs - before.spentUs, 3000u);  // the fake clock's pause took no real time
}

// Sleeps end at a deadline and the pauses end their last stretch awake:
// neither may return before the time asked.
TEST(Clock, RealSleepsNeverEndEarly) {
  using steady = std::chrono::steady_clock;
  for (const bool asPause : {false, true})
    for (const uint32_t ms : {0u, 1u, 2u, 10u}) {
      const auto start = steady::now();
      if (asPause)
        plat::clock::pause(ms);
      else
        plat::clock::sleep(ms);
      EXPECT_GE(steady::now() - start, std::chrono::milliseconds(ms)) << (asPause ? "pause " : "sleep ") << ms;
    }
}

// A thread that shares its one processor with a busy one waits for it about
// half the time: that wait is told apart from its work, so that a watch over
// the screen does not count what the machine gave to other work.
TEST(Clock, TheTimeAThreadWaitedForAProcessorIsToldApartFromItsWork) {
  if (plat::clock::threadReadyMicros() == 0 && ::access("/proc/thread-self/schedstat", R_OK) != 0)
    GTEST_SKIP() << "the system does not say how long a thread waited for a processor";
  cpu_set_t before;
  ASSERT_EQ(::pthread_getaffinity_np(::pthread_self(), sizeof before, &before), 0);
  int processor = 0;
  while (!CPU_ISSET(processor, &before)) ++processor;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(processor, &one);
  ASSERT_EQ(::pthread_setaffinity_np(::pthread_self(), sizeof one, &one), 0);
  std::atomic<bool> busy{true};
  std::thread other([&] {
    ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one);
    while (busy) {
    }
  });
  using steady = std::chrono::steady_clock;
  const uint64_t readyBefore = plat::clock::threadReadyMicros(), cpuBefore = plat::clock::threadCpuMicros();
  const auto start = steady::now();
  while (steady::now() - start < std::chrono::milliseconds(400)) {
  }
  const auto wall = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(steady::now() - start).count());
  const uint64_t ready = plat::clock::threadReadyMicros() - readyBefore;
  const uint64_t cpu = plat::clock::threadCpuMicros() - cpuBefore;
  busy = false;
  other.join();
  ::pthread_setaffinity_np(::pthread_self(), sizeof before, &before);
  EXPECT_GT(ready, wall / 4) << "waited " << ready << " us of " << wall;
  EXPECT_GT(ready + cpu, wall * 8 / 10) << "worked " << cpu << " us and waited " << ready << " us of " << wall;
}

}  // namespace
