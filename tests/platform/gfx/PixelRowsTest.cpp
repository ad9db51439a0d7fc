#include "platform/gfx/PixelRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::Pixel;

// Every length about the eight pixels done at once: all of the run is
// written and nothing after it.
TEST(PixelRows, FillAndCopyWriteExactlyTheRun) {
  for (const std::size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u}) {
    SCOPED_TRACE(n);
    std::vector<Pixel> filled(n + 3, 0x01020304u);
    plat::fillPixels(filled.data(), n, 0xFF00FF00u);
    std::vector<Pixel> source(n + 3);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = Pixel(0x00102030u + i);
    std::vector<Pixel> copied(n + 3, 0x01020304u);
    plat::copyOpaque(copied.data(), source.data(), n);
    for (std::size_t i = 0; i < n + 3; ++i) {
      EXPECT_EQ(filled[i], i < n ? 0xFF00FF00u : 0x01020304u) << "pixel " << i;
      EXPECT_EQ(copied[i], i < n ? (source[i] | 0xFF000000u) : 0x01020304u) << "pixel " << i;
    }
  }
}

}  // namespace
