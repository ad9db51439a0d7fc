// The sample list keeps its rows' clips packed in blocks: a row that reaches
// the end of a block, or takes a clip after losing one, moves whole and keeps
// its clips in order, and the rows before it keep theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audioengine/entry/EngineState.h"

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
