#pragma once
// The sounds the audio engine keeps decoded and their bytes, for the
// program's figures of what it holds.
#include <cstddef>

struct HeldSoundTotals {
  std::size_t sounds = 0;
  std::size_t bytes = 0;
};

HeldSoundTotals heldSoundTotals();
