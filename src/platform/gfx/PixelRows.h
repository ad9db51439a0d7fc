#pragma once
// Runs of pixels filled and copied eight at a time: a block of fixed size
// without a branch in it is what the compiler turns into vector
// instructions at the optimisation the program is built with, where a plain
// loop over a run of any length stays one pixel at a time.
#include <cstddef>

#include "platform/gfx/Surface.h"

namespace plat {

inline void fillPixels(Pixel* __restrict out, std::size_t n, Pixel colour) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (std::size_t k = 0; k < 8; ++k) out[i + k] = colour;
  for (; i < n; ++i) out[i] = colour;
}

// Copies n pixels made opaque (the alpha byte set), as the screen shows them.
inline void copyOpaque(Pixel* __restrict out, const Pixel* __restrict in, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (std::size_t k = 0; k < 8; ++k) out[i + k] = in[i + k] | 0xFF000000u;
  for (; i < n; ++i) out[i] = in[i] | 0xFF000000u;
}

}  // namespace plat
