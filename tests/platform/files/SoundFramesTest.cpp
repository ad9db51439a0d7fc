// Reading frames in blocks: channels kept, mono made stereo, the limit and a
// reader that stops early.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/files/SoundFrames.h"

namespace {

using plat::files::FrameSource;

TEST(SoundFrames, BlocksKeepTheChannelsAsked) {
  struct Case {
    const char* what;
    int channels, kept;
    int64_t frames;  // the reader has this many
    int64_t most;
    int64_t expected;  // frames held
  };
  // Blocks hold 65536 samples, so 70000 stereo frames take three of them.
  const Case cases[] = {
      {"stereo kept whole over several blocks", 2, 2, 70000, 100000, 70000},
      {"mono made stereo", 1, 2, 70000, 100000, 70000},
      {"three channels, two kept", 3, 2, 30000, 100000, 30000},
      {"stopped at the limit inside a block", 2, 2, 70000, 40000, 40000},
      {"the reader gives fewer than claimed", 2, 2, 100, 100000, 100},
  };
  for (const Case& c : cases) {
    // Sample k of frame f holds f * 8 + k.
    int64_t given = 0;
    const auto read = [&](int* buffer, int64_t n) {
      const int64_t got = std::min(n, c.frames - given);
      for (int64_t f = 0; f < got; ++f)
        for (int k = 0; k < c.channels; ++k) buffer[f * c.channels + k] = static_cast<int>((given + f) * 8 + k);
      given += got;
      return got;
    };
    const FrameSource src{c.channels, c.kept, c.most, c.most, c.frames * c.channels * 2};  // the header claims the most
    const std::vector<int> held = plat::files::readFrames<int>(src, read);
    ASSERT_EQ(static_cast<int64_t>(held.size()), c.expected * c.kept) << c.what;
    for (int64_t f = 0; f < c.expected; ++f)
      for (int k = 0; k < c.kept; ++k)
        ASSERT_EQ(held[static_cast<std::size_t>(f * c.kept + k)], f * 8 + std::min(k, c.channels - 1))
            << c.what << ", frame " << f << ", channel " << k;
  }
}

}  // namespace
