#include "platform/clock/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/prctl.h>

namespace plat::clock {
namespace {

std::atomic<bool> g_fake{false};
std::atomic<uint32_t> g_fakeNow{0};

std::atomic<uint32_t> g_pauseCalls{0};
std::atomic<uint64_t> g_pauseRequestedMs{0};
std::atomic<uint64_t> g_pauseSpentUs{0};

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

void pause(uint32_t ms) {
  const auto start = std::chrono::steady_clock::now();
  sleep(ms);
  ++g_pauseCalls;
  g_pauseRequestedMs += ms;
  if (!g_fake)
    g_pauseSpentUs += uint64_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
}

PauseTotals pauseTotals() { return {g_pauseCalls.load(), g_pauseRequestedMs.load(), g_pauseSpentUs.load()}; }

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
