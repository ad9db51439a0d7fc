// Room faulted in ahead of a long read: every stretch asked for once, in
// order; a read given up (a Cancel, a file shorter than its header)
// leaves a stretch the system is slow to give to it instead of waiting; and
// on the fake clock a reader waits for a slow system in one go, as a pause.
// Memory freed by big work goes back to the system when the work is over.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/files/LargePages.h"
#include "support/AllocationWatch.h"

namespace {

using plat::files::RoomAhead;

constexpr std::size_t kMiB = std::size_t(1) << 20;

TEST(RoomAhead, AsksForEveryStretchOnceInOrder) {
  const std::size_t bytes = 9 * kMiB + 123;
  const auto memory = std::make_unique<char[]>(bytes);
  std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> asked;
  {
    RoomAhead room(memory.get(), bytes, [&](char* from, char* to) {
      asked.emplace_back(from - memory.get(), to - memory.get());
      return true;
    });
    ASSERT_TRUE(room.ready(bytes, std::chrono::minutes(1)));
  }
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front().first, 0);
  EXPECT_EQ(asked.back().second, std::ptrdiff_t(bytes));
  for (std::size_t i = 1; i < asked.size(); ++i) EXPECT_EQ(asked[i].first, asked[i - 1].second) << "stretch " << i;
}

// A system that gives a stretch only when the test lets it.
struct SlowSystem {
  std::mutex mutex;
  std::condition_variable changed;
  bool asked = false, given = false, done = false;

  void let() {
    const std::lock_guard lock(mutex);
    given = true;
    changed.notify_all();
  }
};

TEST(RoomAhead, GivenUpWhileAStretchIsComingReturnsWithoutWaitingForIt) {
  const std::size_t bytes = 16 * kMiB;
  const auto memory = std::make_unique<char[]>(bytes);
  const auto system = std::make_shared<SlowSystem>();
  auto room = std::make_unique<RoomAhead>(memory.get(), bytes, [system](char*, char*) {
    std::unique_lock lock(system->mutex);
    system->asked = true;
    system->changed.notify_all();
    system->changed.wait(lock, [&] { return system->given; });
    system->done = true;
    system->changed.notify_all();
    return true;
  });
  EXPECT_FALSE(room->ready(kMiB, std::chrono::milliseconds(0)));
  {
    std::unique_lock lock(system->mutex);
    system->changed.wait(lock, [&] { return system->asked; });
  }
  // Given up on a thread of its own, so that a room that waits for the
  // stretch is told and then let go, instead of holding the test for ever.
  std::promise<bool> gone;
  std::thread giveUp([&] {
    room.reset();
    const std::lock_guard lock(system->mutex);
    gone.set_value(system->given);
  });
  auto answer = gone.get_future();
  const bool waited = answer.wait_for(std::chrono::minutes(1)) != std::future_status::ready;
  system->let();
  giveUp.join();
  EXPECT_FALSE(waited) << "the room waited for the stretch in progress";
  if (!waited) {
    EXPECT_FALSE(answer.get()) << "the room was gone only once the stretch was given";
  }
  // The stretch comes after all, to a thread that needs nothing of the room.
  std::unique_lock lock(system->mutex);
  system->changed.wait(lock, [&] { return system->done; });
}

// A system slow to give each stretch (a busy machine): on the real clock the
// reader is told the room is not there yet and passes the loop meanwhile; on
// the fake clock, where each pass moves the clock, it waits until the room is
// there, so the work takes as many passes at any load, and the wait counts as
// a pause, not as the screen held.
TEST(RoomAhead, OnTheFakeClockASlowSystemIsWaitedForAsAPause) {
  struct Case {
    bool fake;
    bool ready;
    bool paused;
  };
  for (const Case c : {Case{false, false, false}, Case{true, true, true}}) {
    SCOPED_TRACE(c.fake ? "the fake clock" : "the real clock");
    if (c.fake) plat::clock::useFakeClock(1000);
    const uint32_t clockAt = plat::clock::now();
    const std::size_t bytes = 12 * kMiB;
    const auto memory = std::make_unique<char[]>(bytes);
    constexpr auto kEachStretch = std::chrono::milliseconds(20);
    uint64_t waited = 0, paused = 0;
    bool ready = false;
    {
      RoomAhead room(memory.get(), bytes, [&](char*, char*) {
        std::this_thread::sleep_for(kEachStretch);
        return true;
      });
      const uint64_t from = plat::clock::realMicros(), slept = plat::clock::realMicrosSlept();
      ready = room.ready(bytes, std::chrono::milliseconds(0));
      waited = plat::clock::realMicros() - from;
      paused = plat::clock::realMicrosSlept() - slept;
    }
    if (c.fake) {
      EXPECT_EQ(plat::clock::now(), clockAt) << "the wait moved the fake clock";
      plat::clock::useRealClock();
    }
    EXPECT_EQ(ready, c.ready);
    if (c.paused) {
      // Six stretches of 2 MiB, each 20 ms at the least, the first begun as the room was made.
      EXPECT_GE(paused, uint64_t(5 * 20'000));
      EXPECT_LE(paused, waited);
    } else {
      EXPECT_EQ(paused, 0u);
    }
  }
}

// Blocks small enough for the heap to keep among its others (not mapped
// apart), every other one freed: the heap keeps the holes between the ones
// still used, which no free of its own hands back.
struct Holes {
  static constexpr std::size_t kBlock = 64 << 10, kBlocks = 256;
  std::vector<std::unique_ptr<char[]>> kept;

  // The bytes freed.
  std::size_t make() {
    std::vector<std::unique_ptr<char[]>> all;
    for (std::size_t i = 0; i < kBlocks; ++i) {
      all.push_back(std::make_unique<char[]>(kBlock));
      std::fill_n(all.back().get(), kBlock, char(i));
    }
    for (std::size_t i = 1; i < kBlocks; i += 2) kept.push_back(std::move(all[i]));
    return kBlocks / 2 * kBlock;
  }
  // Every block freed: they lie at the top of the heap, which its rules let it keep.
  static std::size_t makeAllFreed() {
    Holes holes;
    const std::size_t freed = holes.make();
    holes.kept.clear();
    return freed * 2;
  }
};

TEST(GiveBackFreedMemory, TheHeapsHolesGoBackToTheSystem) {
  if (testsupport::AllocationWatch::sees()) GTEST_SKIP() << "the sanitizer's allocator keeps what is freed itself";
  // The program's own rules: its heaps keep a reserve at their top.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_TRIM_THRESHOLD, int(plat::files::kHeapTrimThreshold));
  mallopt(M_TOP_PAD, int(plat::files::kHeapReserve));
  const struct {
    const char* where;
    bool onAThreadThatEnded;
    bool allFreed;
  } cases[] = {
      {"freed on this thread", false, false},
      // An encoder's thread, say: its memory lies in an arena of its own.
      {"freed on a thread that has ended", true, false},
      // Its work's memory all freed, at the top of that arena, which the thread marked as it ended.
      {"all freed on a thread that has ended", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    plat::files::giveBackFreedMemory();
    Holes holes;
    std::size_t freed = 0;
    if (c.allFreed) {
      std::thread([&] {
        freed = Holes::makeAllFreed();
        plat::files::markThreadHeap();
      }).join();
    } else if (c.onAThreadThatEnded) {
      std::thread([&] { freed = holes.make(); }).join();
    } else {
      freed = holes.make();
    }
    const std::size_t before = plat::files::residentBytes();
    const std::size_t given = plat::files::giveBackFreedMemory();
    EXPECT_GE(given, freed * 3 / 4);
    EXPECT_LE(plat::files::residentBytes() + freed * 3 / 4, before);
  }
}

}  // namespace
