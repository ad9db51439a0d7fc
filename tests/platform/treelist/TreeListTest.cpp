/*
 * Drives the tree list library through its own calls and through injected mouse and key input in a
 * headless window world. Lists sit inside a visible host window, and the tests read rows,
 * selection and scroll position back after acting on them. Some calls name their list while others
 * act on the current one, so the right list must be current before an unnamed call. The library
 * object is shared between tests, and the fixture therefore unloads its lists after each one.
 */
#include "platform/treelist/TreeListLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/TextCuts.h"
#include "platform/gui/Gui.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"
#include "support/world/HeadlessWorld.h"

namespace {

using namespace plat;
using plat::treelist::Column;
using plat::treelist::RowFont;
using plat::treelist::TreeList;
namespace vk = plat::gui::vk;

constexpr int32_t kReport = 5;
constexpr int32_t kReportNoHeader = 0x4005;

class TreeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = ws->createWindow(0, Rect::fromSize(40, 30, 300, 200), gui::style::Visible);
    // The host window records what the list passes on to it.
    ws->setHandler(host, [this](gui::Message& m) {
      if (m.type == gui::MessageType::MouseDown)
        passed.push_back("down " + std::to_string(m.x) + "," + std::to_string(m.y));
      if (m.type == gui::MessageType::KeyDown) passed.push_back("key " + std::to_string(m.key));
      return true;
    });
  }
  void TearDown() override { lib().UnloadAll(); }
  static treelist::TreeListLibrary& lib() { return treelist::library(); }

  // A list "L" with the columns Name and Size and the given rows (name, size).
  TreeList& make(const std::vector<std::pair<std::string, std::string>>& rows, int32_t style = kReport,
                 int32_t exStyle = 0) {
    // The new list becomes the current one, which the unnamed insert calls below depend on.
    lib().CreateExtendedList("L", host, 0, 0, 300, 200, style, exStyle, 0, "");
    for (auto [title, width] : {std::pair{"Name", 150}, {"Size", 100}})
      lib().InsertColumn(1, title, width, lib().current()->columnCount(), "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, true, 0, 0,
                         0);
    for (const auto& [name, size] : rows) {
      // Index 1000 lies past the end, so the row is appended. The call returns the row's real
      // index, which is needed to fill its second cell.
      const int32_t at = lib().InsertListItem(1000, name, -1, "", 0, 0, 0, 0, 0, 0, 0);
      lib().SetListItemText(at, 1, size);
    }
    return *lib().list("L");
  }
  // The row count is asked of "L" by name, but the cells are read from the current list, so "L"
  // must be current here.
  std::vector<std::string> column(int32_t c) {
    std::vector<std::string> out;
    for (int32_t r = 0; r < lib().GetItemCount("L"); ++r) {
      std::string t;
      lib().GetListItemText(r, c, t);
      out.push_back(t);
    }
    return out;
  }
  // Takes a point relative to the list and injects it in screen coordinates. The button events are
  // only queued, so nothing has reacted until the messages are processed.
  void click(TreeList& l, int x, int y) {
    const Rect r = ws->windowRect(l.hwnd());
    ws->injectMouseMove(Point{r.left + x, r.top + y});
    ws->injectMouseButton(gui::button::Left, true);
    ws->injectMouseButton(gui::button::Left, false);
    ws->processPendingMessagesOnce();
  }
  // Aims at the middle of a row, counted from the first visible one. The default x of 60 lies on
  // the text, to the right of a check box, and a row number past the last gives a point below the
  // rows.
  void clickRow(TreeList& l, int row, int x = 60) {
    click(l, x, l.headerHeight() + row * l.rowHeight() + l.rowHeight() / 2);
  }
  // The focus is set first because key input goes to the window that holds it.
  void key(TreeList& l, int k) {
    ws->setFocus(l.hwnd());
    ws->injectKey(k, true);
    ws->injectKey(k, false);
    ws->processPendingMessagesOnce();
  }

  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Process, {640, 480}};
  // Members are initialised in the order they are declared, so this has to stay below world, whose
  // window system it points to.
  gui::WindowSystem* ws = &world.ws();
  gui::Hwnd host = 0;
  std::vector<std::string> passed;
};

TEST_F(TreeListTest, HeaderClicksSortByTheColumnAndASecondClickReverses) {
  TreeList& l = make({{"snare", "12 KB"}, {"Kick", "9 KB"}, {"hat", "100 KB"}, {"clap", "9 KB"}});
  // Name is 150 wide, so x = 200 falls on the Size title and x = 40 on Name.
  const int size = 150 + 50, name = 40;
  struct Case {
    int x;
    std::vector<std::string> names;
  };
  // The cases build on each other, since the second click on a title reverses the first. Sorted as
  // text, "100 KB" would come before "9 KB". Reversing turns the order of the values but not of
  // equal rows: Kick stays ahead of clap both ways.
  const Case cases[] = {
      {size, {"Kick", "clap", "snare", "hat"}},  // by the leading number, equal sizes keep their order
      {size, {"hat", "snare", "Kick", "clap"}},  // the same title again: the other way round
      {name, {"clap", "hat", "Kick", "snare"}},  // texts without regard to case
      {name, {"snare", "Kick", "hat", "clap"}},
  };
  for (const Case& c : cases) {
    click(l, c.x, 5);
    EXPECT_EQ(column(0), c.names) << "click at " << c.x;
  }
  // The cells of a row stay together.
  EXPECT_EQ(column(1), (std::vector<std::string>{"12 KB", "9 KB", "100 KB", "9 KB"}));
}

TEST_F(TreeListTest, SelectionAndLastClickFollowTheirRowsThroughSortingAndDeletes) {
  TreeList& l = make({{"b", ""}, {"c", ""}, {"a", ""}});
  // The click picks "c" in row 1. Sorting to a, b, c moves it to row 2, deleting row 0 brings it
  // back to 1, and deleting "c" itself leaves -1 for both the selection and the last click.
  clickRow(l, 1);
  EXPECT_EQ(lib().LastClickedListItem("L"), 1);
  EXPECT_EQ(lib().GetSelectedListItem("L"), 1);
  l.sortBy(0, true);
  EXPECT_EQ(lib().GetSelectedListItem("L"), 2);  // "c" is last now
  EXPECT_EQ(lib().LastClickedListItem("L"), 2);
  lib().SwitchToList("L");
  lib().DeleteListItem(0);
  EXPECT_EQ(lib().GetSelectedListItem("L"), 1);
  lib().DeleteListItem(1);
  EXPECT_EQ(lib().GetSelectedListItem("L"), -1);
  EXPECT_EQ(lib().LastClickedListItem("L"), -1);
}

TEST_F(TreeListTest, AClickBelowTheRowsClicksNoRowAndKeepsTheSelection) {
  TreeList& l = make({{"a", ""}, {"b", ""}});
  clickRow(l, 0);
  // A click on empty space resets the last clicked row to -1, while the selection stays where it
  // was.
  clickRow(l, 5);
  EXPECT_EQ(lib().LastClickedListItem("L"), -1);
  EXPECT_EQ(lib().GetSelectedListItem("L"), 0);
}

TEST_F(TreeListTest, InputGoesOnToTheHostWindowInItsCoordinates) {
  // The list sits at 10,20 in its host, so a click at 5,6 in the list must reach the host as
  // 15,26. Without a header that point is not on a column title.
  lib().CreateExtendedList("L", host, 10, 20, 200, 100, kReportNoHeader, 0, 0, "");
  TreeList& l = *lib().list("L");
  click(l, 5, 6);
  key(l, vk::Down);
  EXPECT_EQ(passed, (std::vector<std::string>{"down 15,26", "key " + std::to_string(vk::Down)}));
}

TEST_F(TreeListTest, KeysMoveTheSelectionAndSpaceTogglesTheCheckBox) {
  TreeList& l = make({{"a", ""}, {"b", ""}, {"c", ""}}, kReport, treelist::listexstyle::CheckBoxes);
  std::vector<int32_t> checks;
  l.onCheck = [&](int32_t row) { checks.push_back(row); };
  struct Case {
    int key;
    int32_t selected;
  };
  // With nothing selected, Down starts at row 0. At either end a further step stays put instead of
  // wrapping round.
  for (const Case c : {Case{vk::Down, 0}, {vk::Down, 1}, {vk::End, 2}, {vk::Down, 2}, {vk::Home, 0}, {vk::Up, 0}}) {
    key(l, c.key);
    EXPECT_EQ(l.selected(), c.selected) << "key " << c.key;
  }
  // Home and Up left row 0 selected, so Space toggles that row. onCheck must report key and mouse
  // toggles alike, hence rows 0 and 2.
  key(l, vk::Space);
  EXPECT_TRUE(l.checked(0));
  clickRow(l, 2, 6);  // on the box
  clickRow(l, 1);     // on the text: no toggle
  EXPECT_EQ(checks, (std::vector<int32_t>{0, 2}));
  EXPECT_TRUE(l.checked(2));
  EXPECT_FALSE(l.checked(1));
}

TEST_F(TreeListTest, ColumnsInsertAndDeleteWithTheirCells) {
  make({{"kick", "9"}});
  lib().SwitchToList("L");
  // Inserting at position 1 moves Size and its "9" to column 2. Deleting column 0 afterwards moves
  // both remaining columns down by one, so Kind ends at 0 and Size at 1.
  lib().InsertColumn(3, "Kind", 80, 1, "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, true, 0, 0, 0);
  EXPECT_EQ(column(2), std::vector<std::string>{"9"});
  lib().SetListItemText(0, 1, "drum");
  lib().DeleteColumn(0);
  EXPECT_EQ(column(0), std::vector<std::string>{"drum"});
  EXPECT_EQ(column(1), std::vector<std::string>{"9"});
  EXPECT_EQ(lib().list("L")->column(0)->title, "Kind");
  // A cell of no column stays unread.
  std::string t = "before";
  EXPECT_EQ(lib().GetListItemText(0, 2, t), 0);
  EXPECT_EQ(t, "before");
}

TEST_F(TreeListTest, ScrollingKeepsAWholePageInView) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int i = 0; i < 30; ++i) rows.push_back({"row " + std::to_string(i), ""});
  TreeList& l = make(rows);
  const int32_t page = lib().GetItemsPerPage("L");
  ASSERT_GT(page, 0);
  int32_t pos = -1, all = -1;
  struct Case {
    std::function<void()> act;
    int32_t top;
  };
  // The steps run in sequence, each from where the last one stopped. With 30 rows the top row can
  // be at most 30 - page, so a line down at the bottom changes nothing. ScrollList takes pixels
  // and rounds up to whole rows: two rows and one pixel give 3.
  const Case cases[] = {
      {[] { lib().ScrollToBottom("L", 1); }, 30 - page},
      {[] { lib().ScrollLine("L", 1, 0); }, 30 - page},
      {[] { lib().ScrollLine("L", 1, -1); }, 29 - page},
      {[] { lib().ScrollToTop("L", 1); }, 0},
      {[&] { lib().ScrollList("L", 0, l.rowHeight() * 2 + 1); }, 3},
      {[] { lib().ScrollLine("L", 1, -1); }, 2},
  };
  for (const Case& c : cases) {
    c.act();
    lib().GetScrollRange("L", 1, pos, all);
    EXPECT_EQ(pos, c.top);
    EXPECT_EQ(all, 30 - page);
  }
  lib().SwitchToList("L");
  // Selecting a hidden row below scrolls just far enough to make it the last one in view: 25 -
  // page + 1 is 26 - page.
  lib().SelectListItem(25);
  EXPECT_EQ(l.topRow(), 26 - page);
}

TEST_F(TreeListTest, ACellTooNarrowForItsTextEndsInAnEllipsisAndIsNotCut) {
  // Watching starts before the list exists so that its first drawing is covered too, and it is
  // switched off again for later tests. The rows hold overlong text in both directions, left to
  // right and right to left.
  textcuts::watch(true);
  make({{"A name of a sound far too long for the column it stands in.wav", "12345678901234567890 bytes"},
        {"أغنية ريمكس الجديدة "
         "أغنية ريمكس الجديدة.wav",
         "1 KB"}});
  const std::vector<textcuts::Cut> cuts = textcuts::take();
  textcuts::watch(false);
  for (const textcuts::Cut& c : cuts) ADD_FAILURE() << "drawn cut: " << c.text;
}

TEST_F(TreeListTest, CallsOnNoListAnswerNothing) {
  lib().SwitchToList("nothing");
  std::string t = "kept";
  // The odd starting values show whether a call without a list wrote to its output arguments.
  int32_t pos = 7, all = 8;
  EXPECT_EQ(lib().InsertListItem(0, "x", 0, "", 0, 0, 0, 0, 0, 0, 0), -1);
  EXPECT_EQ(lib().GetListItemText(0, 0, t), 0);
  EXPECT_EQ(lib().GetSelectedListItem("nothing"), -1);
  EXPECT_EQ(lib().GetItemCount("nothing"), 0);
  lib().GetScrollRange("nothing", 1, pos, all);
  EXPECT_EQ(t, "kept");
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(all, 8);
}

TEST_F(TreeListTest, AListGoesWithTheWindowThatHostsIt) {
  make({{"a", ""}});
  // Destroying the host must also take the list out of the library, so that looking it up by name
  // gives null and not a list without a window.
  ws->destroyWindow(host);
  EXPECT_EQ(lib().list("L"), nullptr);
  EXPECT_EQ(lib().GetItemCount("L"), 0);
}

TEST_F(TreeListTest, TheNamedListAnswersWhileAnotherIsCurrent) {
  make({{"a", ""}, {"b", ""}});
  // Making "M" takes the current place from "L", yet calls that name "L" must still reach it.
  lib().CreateExtendedList("M", host, 0, 0, 100, 100, kReport, 0, 0, "");
  EXPECT_EQ(lib().GetItemCount("L"), 2);
  EXPECT_EQ(lib().GetItemCount("M"), 0);
  // Unnamed calls act on the current list, the last one made.
  EXPECT_EQ(lib().InsertListItem(0, "m", -1, "", 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(lib().GetItemCount("M"), 1);
  EXPECT_EQ(lib().GetItemCount("L"), 2);
}

}  // namespace
