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

}  // namespace
