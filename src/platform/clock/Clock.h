#pragma once
// The 32-bit millisecond clock (it wraps after 49.7 days) and sleeping.
// Tests and the headless backend switch to a fake clock that only moves when
// told to; sleeping on the fake clock advances it.
#include <cstdint>
#include <functional>

namespace plat::clock {

uint32_t now();
void sleep(uint32_t ms);
// Sleeps `ms` like sleep, doing `work` (one small step per call, false when
// there is nothing left) in the first part of that time while a few
// milliseconds remain; it never returns before `ms` have passed. On the fake
// clock all the work is done and the clock moves by `ms`.
void sleepWorking(uint32_t ms, const std::function<bool()>& work);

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
