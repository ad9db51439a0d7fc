#pragma once
// The measures of the memory and held-screen promises (Promises.h), spelt
// once: the seeded walk (scripts/walk) reads them from this file too, so
// each keeps the form `inline constexpr TYPE kName = NUMBER;` on one line.
#include <cstdint>

namespace promise_measures {
// A pass's own work longer than this holds the screen; a sanitized build
// runs the same work several times slower.
inline constexpr uint32_t kHeldScreenMs = 500;
inline constexpr uint32_t kHeldScreenSanitizedMs = 2000;
// Resident memory may reach the idle size, this margin for the scenes'
// pictures shown since, and this many times the sounds held.
inline constexpr uint32_t kScenesMarginMiB = 64;
inline constexpr double kSoundsFactor = 2.2;
}  // namespace promise_measures
