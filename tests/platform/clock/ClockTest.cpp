#include <gtest/gtest.h>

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

// A sleep that works first: the work fits into the time asked for and never
// shortens it; on the fake clock all of it is done and the clock moves by
// exactly the time asked for.
TEST(Clock, SleepingWhileWorkingKeepsItsLength) {
  plat::clock::useFakeClock(1000);
  int steps = 0;
  plat::clock::sleepWorking(10, [&] { return ++steps < 50; });
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(plat::clock::now(), 1010u);
  plat::clock::sleepWorking(10, nullptr);
  EXPECT_EQ(plat::clock::now(), 1020u);
  plat::clock::useRealClock();

  // Each step takes 3 ms: a 20 ms sleep has room for a few of them, never
  // for all 100, and lasts its 20 ms whatever the steps took.
  steps = 0;
  const uint32_t start = plat::clock::now();
  plat::clock::sleepWorking(20, [&] {
    plat::clock::sleep(3);
    return ++steps < 100;
  });
  EXPECT_GE(plat::clock::elapsed(start, plat::clock::now()), 20);
  EXPECT_GE(steps, 1);
  EXPECT_LT(steps, 100);
}

}  // namespace
