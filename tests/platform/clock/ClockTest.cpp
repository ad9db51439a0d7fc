#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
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

// What a thread that spun 400 ms on one processor shared with a busy thread
// was told: the wall time, its wait for the processor, its own work and
// the times it waited of its own.
struct Spun {
  uint64_t wall = 0, ready = 0, cpu = 0, ownWaits = 0;
};
Spun spinBesideABusyThread() {
  cpu_set_t before;
  ::pthread_getaffinity_np(::pthread_self(), sizeof before, &before);
  int processor = 0;
  while (!CPU_ISSET(processor, &before)) ++processor;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(processor, &one);
  ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one);
  std::atomic<bool> busy{true};
  std::thread other([&] {
    ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one);
    while (busy) {
    }
  });
  using steady = std::chrono::steady_clock;
  const uint64_t readyBefore = plat::clock::threadReadyMicros(), cpuBefore = plat::clock::threadCpuMicros();
  const uint64_t waitsBefore = plat::clock::threadOwnWaits();
  const auto start = steady::now();
  while (steady::now() - start < std::chrono::milliseconds(400)) {
  }
  Spun spun;
  spun.wall = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(steady::now() - start).count());
  spun.ready = plat::clock::threadReadyMicros() - readyBefore;
  spun.cpu = plat::clock::threadCpuMicros() - cpuBefore;
  spun.ownWaits = plat::clock::threadOwnWaits() - waitsBefore;
  busy = false;
  other.join();
  ::pthread_setaffinity_np(::pthread_self(), sizeof before, &before);
  return spun;
}

// A thread that shares its one processor with a busy one waits for it about
// half the time: that wait is told apart from its work, so that a watch over
// the screen does not count what the machine gave to other work; so too in
// a process forked from one that had looked before (a test's run killed on
// purpose), which is told of its own thread, not of the one that forked it.
TEST(Clock, TheTimeAThreadWaitedForAProcessorIsToldApartFromItsWork) {
  if (plat::clock::threadReadyMicros() == 0 && ::access("/proc/thread-self/schedstat", R_OK) != 0)
    GTEST_SKIP() << "the system does not say how long a thread waited for a processor";
  for (const bool forked : {false, true}) {
    SCOPED_TRACE(forked ? "in a forked process" : "in this process");
    Spun spun;
    if (!forked) {
      spun = spinBesideABusyThread();
    } else {
      int told[2];
      ASSERT_EQ(::pipe(told), 0);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        const Spun own = spinBesideABusyThread();
        ::_exit(::write(told[1], &own, sizeof own) == ssize_t(sizeof own) ? 0 : 1);
      }
      ::close(told[1]);
      ASSERT_EQ(::read(told[0], &spun, sizeof spun), ssize_t(sizeof spun));
      ::close(told[0]);
      int status = 0;
      ::waitpid(child, &status, 0);
    }
    EXPECT_GT(spun.ready, spun.wall / 4) << "waited " << spun.ready << " us of " << spun.wall;
    EXPECT_GT(spun.ready + spun.cpu, spun.wall * 8 / 10)
        << "worked " << spun.cpu << " us and waited " << spun.ready << " us of " << spun.wall;
  }
}

// A thread that only works, however often the machine takes its processor
// for other work, never waited of its own: the watch over the screen counts
// its work alone there. A sleep, or a wait for another thread, is a wait of
// its own, and the watch's finer count of it stands.
TEST(Clock, AThreadsOwnWaitsAreToldApartFromTheMachineTakingItsProcessor) {
  // Each case: what the thread did, and the times it waited of its own meanwhile.
  const struct {
    const char* what;
    std::function<uint64_t()> ownWaits;
    bool waits;
  } cases[] = {
      {"work beside a busy thread on one processor",
       [] {
         const Spun spun = spinBesideABusyThread();
         EXPECT_GT(spun.ready, spun.wall / 4) << "the busy thread never took the processor";
         return spun.ownWaits;
       },
       false},
      {"a sleep",
       [] {
         const uint64_t before = plat::clock::threadOwnWaits();
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         return plat::clock::threadOwnWaits() - before;
       },
       true},
      {"a wait for another thread's work",
       [] {
         std::promise<void> done;
         std::future<void> told = done.get_future();
         std::thread worker([&] {
           std::this_thread::sleep_for(std::chrono::milliseconds(20));
           done.set_value();
         });
         const uint64_t before = plat::clock::threadOwnWaits();
         told.wait();
         const uint64_t waits = plat::clock::threadOwnWaits() - before;
         worker.join();
         return waits;
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.ownWaits() > 0, c.waits);
  }
}

// A thread that waits, blocked, for a worker sharing one processor with a
// busy loop: the worker's own wait for the processor (half its time) counts
// as the waiting thread's, so that a watch over the screen does not count
// the machine's other work as the screen held; the wait for the worker's
// work itself still counts.
TEST(Clock, AWorkersWaitForAProcessorIsToldApartFromTheWaitForIt) {
  if (plat::clock::threadReadyMicros() == 0 && ::access("/proc/thread-self/schedstat", R_OK) != 0)
    GTEST_SKIP() << "the system does not say how long a thread waited for a processor";
  cpu_set_t all;
  ASSERT_EQ(::pthread_getaffinity_np(::pthread_self(), sizeof all, &all), 0);
  int processor = 0;
  while (!CPU_ISSET(processor, &all)) ++processor;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(processor, &one);
  std::atomic<bool> busy{true};
  std::thread other([&] {
    ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one);
    while (busy) {
    }
  });
  std::atomic<int> id{0};
  std::atomic<bool> go{false}, leave{false};
  std::promise<void> done;
  std::thread worker([&] {
    ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one);
    id = plat::clock::threadId();
    while (!go) std::this_thread::yield();
    const uint64_t from = plat::clock::threadCpuMicros();
    while (plat::clock::threadCpuMicros() - from < 200'000) {
    }
    done.set_value();
    // Alive while the wait ends, as a converting thread is between blocks.
    while (!leave) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  while (id == 0) std::this_thread::yield();
  const uint64_t readyBefore = plat::clock::threadReadyMicros(), from = plat::clock::realMicros();
  {
    const plat::clock::WorkerWait wait(id);
    go = true;
    done.get_future().wait();
  }
  const uint64_t waited = plat::clock::realMicros() - from;
  const uint64_t counted = plat::clock::threadReadyMicros() - readyBefore;
  leave = true;
  worker.join();
  busy = false;
  other.join();
  EXPECT_GT(counted, waited / 4) << "counted " << counted << " us of a wait of " << waited;
  EXPECT_LT(counted, waited) << "the worker's work was counted as the machine's";
}

}  // namespace
