// Reading frames in blocks: channels kept, mono made stereo, the limit and a
// reader that stops early; float samples held within full scale, a damaged
// one silent, as floats and as 16-bit samples; the frames' memory faulted in
// off the reading thread.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

TEST(SoundFrames, FloatSamplesAreHeldWithinFullScaleAndDamagedOnesAreSilent) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float stored, held;
    int16_t held16;
  };
  const Case cases[] = {
      {0.5f, 0.5f, 16384},
      {-0.25f, -0.25f, -8192},
      {1.0f, 1.0f, 32767},
      {-1.0f, -1.0f, -32768},
      {1.5f, 1.0f, 32767},
      {-3.0f, -1.0f, -32768},
      {std::nanf(""), 0.0f, 0},
      {inf, 0.0f, 0},
      {-inf, 0.0f, 0},
      {0.0f, 0.0f, 0},
      {1.0f / 32768, 1.0f / 32768, 1},
  };
  // Stereo: the cases in the left channel, their negation in the right.
  std::vector<float> stored;
  for (const Case& c : cases) stored.insert(stored.end(), {c.stored, -c.stored});
  const int64_t frames = static_cast<int64_t>(std::size(cases));
  const auto reader = [&] {
    return [&, given = int64_t(0)](float* buffer, int64_t n) mutable {
      const int64_t got = std::min(n, frames - given);
      std::copy_n(stored.begin() + given * 2, got * 2, buffer);
      given += got;
      return got;
    };
  };
  const FrameSource src{2, 2, frames, frames, frames * 8};
  const std::vector<float> held = plat::files::readFrames<float>(src, plat::files::heldSamples<float>(2, reader()));
  const std::vector<int16_t> held16 =
      plat::files::readFrames<int16_t>(src, plat::files::heldSamples<int16_t>(2, reader()));
  ASSERT_EQ(held.size(), stored.size());
  ASSERT_EQ(held16.size(), stored.size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(held[i * 2], c.held) << c.stored;
    EXPECT_EQ(held[i * 2 + 1], -c.held) << -c.stored;
    EXPECT_EQ(held16[i * 2], c.held16) << c.stored;
  }
}

// The system may take seconds to give a fresh page; the interface's thread
// reads an hour of sound and must not be the one waiting for them.
TEST(SoundFrames, TheReadingThreadFaultsInNoneOfTheFramesMemory) {
  // Ordinary pages only, so that a fault is a page (and a large page's
  // stall is not left to chance).
  prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
  const int64_t frames = int64_t(16) << 20;  // 64 MiB of 16-bit stereo
  int64_t given = 0;
  const auto read = [&](int16_t* buffer, int64_t n) {
    const int64_t got = std::min(n, frames - given);
    std::fill_n(buffer, got * 2, static_cast<int16_t>(given & 0x7FFF));
    given += got;
    return got;
  };
  const FrameSource src{2, 2, frames, frames, frames * 4};
  rusage before{}, after{};
  getrusage(RUSAGE_THREAD, &before);
  const std::vector<int16_t> held = plat::files::readFrames<int16_t>(src, read);
  getrusage(RUSAGE_THREAD, &after);
  prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
  ASSERT_EQ(static_cast<int64_t>(held.size()), frames * 2);
  const long pages = static_cast<long>(held.size() * sizeof(int16_t)) / sysconf(_SC_PAGESIZE);
  // The checked build's own bookkeeping of that memory faults on this thread
  // too, a quarter as much; without it, a few dozen of the reader's own.
  EXPECT_LT(after.ru_minflt - before.ru_minflt, pages / 2)
      << "of the frames' " << pages << " pages, the reading thread faulted in that many";
}

}  // namespace
