#include "platform/clock/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/prctl.h>

namespace plat::clock {
namespace {

std::atomic<bool> g_fake{false};
std::atomic<uint32_t> g_fakeNow{0};

uint32_t realNow() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  // Start at an arbitrary non-zero value so code never relies on a small clock.
  return uint32_t(1000u + uint64_t(duration_cast<milliseconds>(steady_clock::now() - start).count()));
}

}  // namespace

uint32_t now() { return g_fake ? g_fakeNow.load() : realNow(); }

void sleep(uint32_t ms) {
  if (g_fake) {
    g_fakeNow += ms;
    return;
  }
  // The program's pauses are short (1 and 10 ms, hundreds of them while it
  // starts): with the kernel's default slack each one wakes 50 us or more
  // late, and that adds up. Asked once per thread.
  thread_local const bool tightWakeups = ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
  (void)tightWakeups;
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void sleepWorking(uint32_t ms, const std::function<bool()>& work) {
  // A step (a picture read) takes a millisecond or two: one is started only
  // while the sleep still has room for it.
  constexpr int32_t kRoomForAStep = 4;
  const uint32_t deadline = now() + ms;
  if (g_fake) {
    while (work && work()) {
    }
  } else {
    while (work && elapsed(now(), deadline) >= kRoomForAStep && work()) {
    }
  }
  const int32_t left = g_fake ? int32_t(ms) : elapsed(now(), deadline);
  if (left > 0) sleep(uint32_t(left));
}

bool reached(uint32_t now, uint32_t deadline) { return int32_t(now - deadline) >= 0; }

int32_t elapsed(uint32_t from, uint32_t to) { return int32_t(to - from); }

void useFakeClock(uint32_t start) {
  g_fakeNow = start;
  g_fake = true;
}

void useRealClock() { g_fake = false; }

bool isFake() { return g_fake; }

void advance(uint32_t ms) {
  if (g_fake) g_fakeNow += ms;
}

}  // namespace plat::clock
