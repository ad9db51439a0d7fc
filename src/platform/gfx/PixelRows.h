#pragma once
// Runs of pixels filled and copied eight at a time: a block of fixed size
// without a branch in it is what the compiler turns into vector
// instructions at the optimisation the program is built with, where a plain
// loop over a run of any length stays one pixel at a time.
#include <cstddef>

#include "platform/gfx/Surface.h"

#if defined(__SANITIZE_ADDRESS__) && !defined(__clang__)
#include <sanitizer/asan_interface.h>
#endif

namespace plat {
namespace pixel_rows {

#if defined(__SANITIZE_ADDRESS__) && !defined(__clang__)
// With the sanitizers a run is checked once, whole, and then filled or copied
// unchecked and in vectors, as without them: checked a pixel at a time, the
// screen's pixels, which pass here at every step a whole-program test takes,
// took about a tenth of a whole-program test's processor time.
inline void checkRun(const void* pixels, std::size_t count) {
  if (void* bad = __asan_region_is_poisoned(const_cast<void*>(pixels), count * sizeof(Pixel)))
    (void)*static_cast<volatile char*>(bad);  // reported here, as any stray access is
}
#define QUELBO_PIXEL_RUN inline __attribute__((no_sanitize("address,undefined"), noinline, optimize("O2")))
#else
inline void checkRun(const void*, std::size_t) {}
#define QUELBO_PIXEL_RUN inline
#endif

QUELBO_PIXEL_RUN void fill(Pixel* __restrict out, std::size_t n, Pixel colour) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (std::size_t k = 0; k < 8; ++k) out[i + k] = colour;
  for (; i < n; ++i) out[i] = colour;
}

QUELBO_PIXEL_RUN void copyOpaque(Pixel* __restrict out, const Pixel* __restrict in, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (std::size_t k = 0; k < 8; ++k) out[i + k] = in[i + k] | 0xFF000000u;
  for (; i < n; ++i) out[i] = in[i] | 0xFF000000u;
}

#undef QUELBO_PIXEL_RUN

}  // namespace pixel_rows

inline void fillPixels(Pixel* __restrict out, std::size_t n, Pixel colour) {
  pixel_rows::checkRun(out, n);
  pixel_rows::fill(out, n, colour);
}

// Copies n pixels made opaque (the alpha byte set), as the screen shows them.
inline void copyOpaque(Pixel* __restrict out, const Pixel* __restrict in, std::size_t n) {
  pixel_rows::checkRun(out, n);
  pixel_rows::checkRun(in, n);
  pixel_rows::copyOpaque(out, in, n);
}

}  // namespace plat
