#pragma once
// When the progress window was last shown and hidden again, in real
// microseconds (plat::clock::realMicros; hidden 0 while it shows, both 0
// before it ever showed): a screen that shows the progress of a long work
// is not held.
#include <cstdint>

uint64_t progressShownAtMicros();
uint64_t progressHiddenAtMicros();
