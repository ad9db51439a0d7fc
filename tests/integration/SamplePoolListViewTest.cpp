// The demo's sample pool explorer: a list view of the sample folder's sound
// files that a person can read, sort by a click on a column title and pick
// a row from.
#include <algorithm>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "support/TempDir.h"
#include "platform/treelist/TreeListLibrary.h"

namespace programtest {
namespace {

class SamplePoolListViewTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    // The demo's samples, which the test's copy of the program folder lacks.
    copyDemoLibrary(std::filesystem::copy_options::recursive);
  }
  void showPool() {
    const plat::Point at = centreOf("MA_SAMPLEPOOL");
    script("click " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwait 100\n");
    ASSERT_TRUE(runFor(400));
  }
  MCAppMaster2* m() { return main->appMaster(); }
  int32_t explorer() { return m()->GetElementIndex("SP_FILES"); }
  std::vector<std::string> column(int32_t c) {
    std::vector<std::string> out;
    for (int32_t r = 0; r < m()->ListView_GetListItemCount(explorer()); ++r)
      out.push_back(m()->ListView_GetListItemText(explorer(), r, c));
    return out;
  }
  // A click at a point of the list, in its own pixels.
  void clickList(int x, int y) {
    const plat::Rect r = plat::gui::ws().windowRect(list().hwnd());
    script("click " + std::to_string(r.left + x) + " " + std::to_string(r.top + y) + "\nwait 100\n");
    ASSERT_TRUE(runFor(400));
  }
  plat::treelist::TreeList& list() { return *plat::treelist::library().list("SP_FILES"); }
};

TEST_F(SamplePoolListViewTest, TheExplorerListsTheSampleFolderAndSortsByAClickedTitle) {
  started(false);
  ASSERT_GT(explorer(), 0);
  const std::size_t files = plat::files::list(main->state().SoundLibraryFolder + "*.wav").size();
  ASSERT_GT(files, 1u);
  ASSERT_EQ(m()->ListView_GetListItemCount(explorer()), static_cast<int32_t>(files));
  showPool();
  EXPECT_TRUE(plat::gui::ws().isShown(list().hwnd()));
  ASSERT_EQ(list().columnCount(), 3);
  EXPECT_EQ(list().column(0)->title, "Name");
  const std::vector<std::string> names = column(0);
  ASSERT_FALSE(names.empty());
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                             [](const auto& a, const auto& b) { return plat::text::compareNoCase(a, b) < 0; }));
  EXPECT_EQ(column(1), std::vector<std::string>(names.size(), "WAV"));

  // A click on the "Size" title sorts by size; a second one the other way.
  const int sizeTitle = list().column(0)->width + list().column(1)->width + 10;
  auto kilobytes = [&] {
    std::vector<int> out;
    for (const std::string& s : column(2)) out.push_back(std::stoi(s));
    return out;
  };
  clickList(sizeTitle, 5);
  const std::vector<int> up = kilobytes();
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
  clickList(sizeTitle, 5);
  const std::vector<int> down = kilobytes();
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));

  // A click on the second row picks it.
  clickList(20, list().headerHeight() + list().rowHeight() + list().rowHeight() / 2);
  EXPECT_EQ(m()->ListView_GetSelectedListItem(explorer()), 1);
  EXPECT_EQ(m()->ListView_LastClickedListItem(explorer()), 1);
}

}  // namespace
}  // namespace programtest
