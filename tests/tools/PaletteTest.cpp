// The demo palette: 256 fully saturated colours once round the colour wheel.
#include <gtest/gtest.h>

#include <algorithm>

#include "demo_pictures/Palette.h"

namespace {

TEST(Palette, RunsOnceRoundTheColourWheel) {
  const std::string bytes = demo::rainbowPalette();
  ASSERT_EQ(bytes.size(), 768u);
  // Three bytes per entry, red first. The casts matter where char is signed: 255 would otherwise
  // read as -1.
  auto rgb = [&](int i) {
    return std::array<int, 3>{static_cast<unsigned char>(bytes[3 * i]), static_cast<unsigned char>(bytes[3 * i + 1]),
                              static_cast<unsigned char>(bytes[3 * i + 2])};
  };
  EXPECT_EQ(rgb(0), (std::array<int, 3>{255, 0, 0}));
  // Entry 128 of 256 is half way round, 180 degrees from red, which is cyan.
  EXPECT_EQ(rgb(128), (std::array<int, 3>{0, 255, 255}));
  for (int i = 0; i < 256; ++i) {
    const auto c = rgb(i);
    // One channel full and one at zero is what makes a colour fully saturated and bright.
    EXPECT_EQ(*std::max_element(c.begin(), c.end()), 255) << i;
    EXPECT_EQ(*std::min_element(c.begin(), c.end()), 0) << i;
  }
}

}  // namespace
