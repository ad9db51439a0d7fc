// The sample list keeps its rows' clips packed in blocks: a row that reaches
// the end of a block, or takes a clip after losing one, moves whole and keeps
// its clips in order, and the rows before it keep theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioEngineFixture.h"
#include "platform/audioengine/Facts.h"
#include "platform/audioengine/entry/EngineState.h"
#include "support/AllocationWatch.h"

namespace ae = plat::audioengine;
namespace detail = plat::audioengine::detail;

namespace {

std::vector<std::string> namesOf(const detail::ArchiveRow& row) {
  std::vector<std::string> names;
  for (const detail::ArchiveClip& c : row) names.push_back(c.sound.name);
  return names;
}

detail::ArchiveClip clipNamed(std::string name) {
  detail::ArchiveClip c;
  // Long enough to live outside the string itself: a moved clip must carry it.
  c.sound.name = std::move(name) + " with a name longer than a short string holds";
  return c;
}

}  // namespace

TEST(SampleListRoom, RowsKeepTheirClipsAcrossBlocks) {
  struct Case {
    const char* what;
    int rows;
    int clipsPerRow;
    // Before the last row's last clip, the first clip of that row is taken out.
    bool eraseBeforeLast;
  } cases[] = {
      {"a few short rows", 4, 3, false},
      {"rows of three past the end of several blocks", 40000, 3, false},
      {"one row longer than a block", 1, 70000, false},
      {"a row taking a clip after losing one", 3, 4, true},
      {"the same past a block's end", 12000, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    detail::ArchiveRoom room;
    std::vector<detail::ArchiveRow> rows;
    std::vector<std::vector<std::string>> expected;
    for (int r = 0; r < c.rows; ++r) {
      detail::ArchiveRow& row = rows.emplace_back();
      expected.emplace_back();
      for (int k = 0; k < c.clipsPerRow; ++k) {
        const bool last = r == c.rows - 1 && k == c.clipsPerRow - 1;
        if (last && c.eraseBeforeLast) {
          const std::string first = row[0].sound.name;
          row.eraseIf([&](const detail::ArchiveClip& clip) { return clip.sound.name == first; });
          expected.back().erase(expected.back().begin());
        }
        detail::ArchiveClip clip = clipNamed(std::to_string(r) + "/" + std::to_string(k));
        expected.back().push_back(clip.sound.name);
        room.append(row, std::move(clip));
      }
    }
    for (std::size_t r = 0; r < rows.size(); ++r) ASSERT_EQ(namesOf(rows[r]), expected[r]) << "row " << r;
  }
}

// The memory the list tells it takes (a long category's list is most of what
// opening the pool adds, and the memory promise allows for it) is what it
// takes: its clips' blocks, mapped apart from the heap, and on the heap its
// rows, the names too long to lie within a clip and the files they name.
class SampleListMemory : public engine_test::EngineFixture {};

TEST_F(SampleListMemory, WhatItTellsIsWhatItTakes) {
  constexpr int kClips = 200000, kPerRow = 7;
  const struct Case {
    const char* what;
    std::string name;
  } cases[] = {
      {"names within a clip", "Loop"},
      {"names past a clip's room", "A loop with a name longer than a short string holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Heap and tally from here: the rows' room an earlier list left stays for the next.
    const ae::SampleListMemory before = ae::sampleListMemory();
    const std::size_t heapBefore = testsupport::AllocationWatch::heapInUse();
    const auto heapAgrees = [&](const ae::SampleListMemory& told) {
      if (!testsupport::AllocationWatch::sees()) return;
      const double taken = double(testsupport::AllocationWatch::heapInUse()) - double(heapBefore);
      EXPECT_NEAR(taken, double(told.heap) - double(before.heap), double(kClips) * 2) << "two bytes a clip aside";
    };
    engine_test::Text file("C:\\Quelbo\\Morvel4\\QSB\\block1.dat");
    for (int i = 0; i < kClips; ++i) {
      if (i % kPerRow == 0) ae::CreateArchiveTrack();
      engine_test::Text name(c.name + " " + std::to_string(i));
      ae::CreateArchiveClip(0, 0, name.p(), file.p(), float(i % kPerRow), 4.0, 1, 1, i, 75600, 0, 0, 1);
    }
    const ae::SampleListMemory told = ae::sampleListMemory();
    EXPECT_GE(told.mapped, std::size_t(kClips) * sizeof(detail::ArchiveClip));
    // Blocks come whole; a row moved to a new one leaves its old clips behind.
    EXPECT_LE(told.mapped, std::size_t(kClips) * sizeof(detail::ArchiveClip) * 11 / 10 + (std::size_t(512) << 10));
    heapAgrees(told);
    ae::ClearArchive();
    EXPECT_EQ(ae::sampleListMemory().mapped, 0u);
    heapAgrees(ae::sampleListMemory());
  }
}
