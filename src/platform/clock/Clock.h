#pragma once
// The 32-bit millisecond clock (it wraps after 49.7 days) and sleeping.
// Tests and the headless backend switch to a fake clock that only moves when
// told to; sleeping on the fake clock advances it.
#include <cstdint>

namespace plat::clock {

uint32_t now();
void sleep(uint32_t ms);

// A pause the program makes on purpose (the start-up's waits between its
// steps): sleeps like sleep and is summed in pauseTotals.
void pause(uint32_t ms);
struct PauseTotals {
  uint32_t calls = 0;
  uint64_t requestedMs = 0;
  uint64_t spentUs = 0;  // the time the calls took, waking late included (0 on the fake clock)
};
PauseTotals pauseTotals();

// True once `now` has reached `deadline`, across the wrap-around
// (valid while the two are less than 2^31 ms apart).
bool reached(uint32_t now, uint32_t deadline);
// Signed milliseconds from `from` to `to`, across the wrap-around.
int32_t elapsed(uint32_t from, uint32_t to);

void useFakeClock(uint32_t start = 0);
void useRealClock();
bool isFake();
void advance(uint32_t ms);  // fake clock only

}  // namespace plat::clock
