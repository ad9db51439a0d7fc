#include <gtest/gtest.h>

#include <chrono>

#include "platform/clock/Clock.h"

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

}  // namespace
