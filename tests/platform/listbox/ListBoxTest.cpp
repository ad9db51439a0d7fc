/*
 * Drives a list box in a headless window system with injected mouse and key input and a clock
 * moved by hand. The fixture builds the list and lets its callbacks append to one string, so a
 * test can compare which notifications came and in what order. Injected input takes effect when
 * the pending messages are processed, while calls from code notify before they return. The second
 * fixture builds on the first for a list whose host shows only part of it.
 */
#include "platform/listbox/ListBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/clock/Clock.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"
#include "support/world/HeadlessWorld.h"

namespace {

using namespace plat;
using plat::listbox::ListBox;
namespace vk = plat::gui::vk;

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { parent_ = ws_->createWindow(0, Rect::fromSize(0, 0, 320, 240), gui::style::Visible); }
  // clicks_ is declared after list_ and would be destroyed before it; ending the list here keeps
  // the string alive for as long as the callbacks that write to it.
  void TearDown() override { list_.reset(); }
  // Replaces any list made earlier, so a reference from a former call is dead afterwards. The
  // callbacks are attached last, which keeps the filling out of the log.
  ListBox& make(bool multi, bool integral, int entries, Rect at = Rect::fromSize(10, 10, 100, 65)) {
    list_ = std::make_unique<ListBox>(*ws_, parent_, multi, integral);
    list_->place(at);
    list_->show(true);
    for (int i = 0; i < entries; ++i) list_->addString("entry " + std::to_string(i));
    list_->onClick = [this] { clicks_ += std::to_string(list_->currentIndex()) + ";"; };
    list_->onDblClick = [this] { clicks_ += "dbl;"; };
    list_->onKeyDown = [this](int key, int) { clicks_ += "key" + std::to_string(key) + ";"; };
    return *list_;
  }
  // Clicks 3 pixels into a row counted from the top of the window, not from the first entry: the
  // two agree only while the list is not scrolled.
  void clickRow(int row) {
    const Rect r = ws_->windowRect(list_->hwnd());
    ws_->injectMouseMove(Point{r.left + 5, r.top + row * list_->rowHeight() + 3});
    ws_->injectMouseButton(gui::button::Left, true);
    ws_->injectMouseButton(gui::button::Left, false);
    ws_->processPendingMessagesOnce();
  }
  void key(int k) {
    // Key input goes to the window with the focus, so the list must have it before the key is
    // injected.
    ws_->setFocus(list_->hwnd());
    ws_->injectKey(k, true);
    ws_->injectKey(k, false);
    ws_->processPendingMessagesOnce();
  }

  testsupport::HeadlessWorld world_{1000, testsupport::HeadlessWorld::Root::Process, {320, 240}};
  gui::WindowSystem* ws_ = &world_.ws();
  gui::Hwnd parent_ = 0;
  std::unique_ptr<ListBox> list_;
  std::string clicks_;
};

TEST_F(ListBoxTest, IntegralHeightSnapsToWholeRowsFreeHeightKeepsIt) {
  struct Case {
    bool integral;
    int height;
    int expectHeight;
  };
  // Rows of 8.25 points are 13 pixels high.
  for (const Case c : {Case{true, 65, 65}, Case{true, 70, 65}, Case{true, 5, 13}, Case{false, 70, 70}}) {
    ListBox& l = make(false, c.integral, 0, Rect::fromSize(0, 0, 50, c.height));
    EXPECT_EQ(l.placement().height(), c.expectHeight) << c.integral << " " << c.height;
  }
}

TEST_F(ListBoxTest, SelectionFromCodeNotifiesInsideTheCallOnlyWhenItChanges) {
  ListBox& l = make(false, true, 4);
  EXPECT_TRUE(l.select(2));
  EXPECT_EQ(clicks_, "2;");
  EXPECT_TRUE(l.select(2));  // already selected
  EXPECT_FALSE(l.select(4));
  EXPECT_EQ(clicks_, "2;");
  EXPECT_TRUE(l.select(1));
  EXPECT_FALSE(l.isSelected(2));
  // Deselecting the only selected entry is a change too, so it is reported, with -1 for no current
  // entry.
  EXPECT_TRUE(l.setSelected(1, false));
  EXPECT_EQ(l.currentIndex(), -1);
  EXPECT_EQ(clicks_, "2;1;-1;");
}

TEST_F(ListBoxTest, MultipleSelectionTogglesByClickAndSpaceArrowsMoveOnlyTheCaret) {
  ListBox& l = make(true, true, 4);
  clickRow(1);
  clock::advance(1000);
  clickRow(3);
  EXPECT_TRUE(l.isSelected(1));
  EXPECT_TRUE(l.isSelected(3));
  key(vk::Up);
  EXPECT_EQ(l.currentIndex(), 2);
  EXPECT_FALSE(l.isSelected(2));
  key(vk::Space);
  EXPECT_TRUE(l.isSelected(2));
  // Up logs its key alone, as it moves the caret from 3 to 2 without choosing. Space toggles entry
  // 2, and that click is logged before the key itself.
  EXPECT_EQ(clicks_, "1;3;key38;2;key32;");
}

TEST_F(ListBoxTest, SingleSelectionFollowsKeysAndClicks) {
  ListBox& l = make(false, true, 10);  // 5 rows show
  clickRow(0);
  key(vk::Down);
  key(vk::End);
  EXPECT_EQ(l.currentIndex(), 9);
  // Five rows show, so the last entry is in view with 10 - 5 = 5 at the top.
  EXPECT_EQ(l.topIndex(), 5);
  key(vk::End);  // moves nothing: no click
  key(vk::Home);
  EXPECT_EQ(l.topIndex(), 0);
  EXPECT_EQ(clicks_, "0;1;key40;9;key35;key35;0;key36;");
}

TEST_F(ListBoxTest, SecondClickOnTheSameRowSoonIsADoubleClick) {
  make(false, true, 4);
  clickRow(1);
  clock::advance(100);
  clickRow(1);
  clock::advance(1000);
  clickRow(1);
  // Unlike a repeated select() from code, a click on the selected row is reported again. The
  // second click comes 100 after the first and logs both 1 and dbl; the third comes 1000 later and
  // counts as single.
  EXPECT_EQ(clicks_, "1;1;dbl;1;");
}

TEST_F(ListBoxTest, TopIndexRefusesOutsideAndStopsAtTheEnd) {
  ListBox& l = make(false, true, 10);
  EXPECT_FALSE(l.setTopIndex(10));
  EXPECT_FALSE(l.setTopIndex(-1));
  // 9 is a valid entry and is accepted, but the list scrolls no further than 5, where the last row
  // is filled.
  EXPECT_TRUE(l.setTopIndex(9));
  EXPECT_EQ(l.topIndex(), 5);
  ws_->injectMouseMove(Point{15, 15});
  ws_->injectWheel(gui::WheelDelta);
  ws_->processPendingMessagesOnce();
  // One wheel step moves three rows: 5 - 3 = 2.
  EXPECT_EQ(l.topIndex(), 2);
  EXPECT_TRUE(l.deleteString(0));
  EXPECT_EQ(l.text(0), "entry 1");
  EXPECT_EQ(l.text(20), "");
  // Nine entries are left after the deletion, so 9 is now one past the end.
  EXPECT_FALSE(l.deleteString(9));
}

TEST_F(ListBoxTest, IndexesStopAtSixteenBits) {
  ListBox& l = make(false, false, 0);
  for (int i = 0; i < listbox::kMaxEntries; ++i) l.addString("x");
  EXPECT_EQ(l.addString("one too many"), -1);
  EXPECT_EQ(l.count(), listbox::kMaxEntries);
}

}  // namespace

namespace {

// A list its host cuts short: only whole rows show, the cut row cannot be
// clicked, and a scroll bar pages and drags through the rest.
class ShownAreaTest : public ListBoxTest {
 protected:
  // 20 entries in a free-height list of 8.5 rows, the host showing all but its border.
  ListBox& cut() {
    // Made without a height first, because the row height can only be asked of an existing list.
    // The list must be free-height: an integral one would round the half row away.
    ListBox& l = make(false, false, 20, Rect::fromSize(10, 10, 100, 0));
    const int h = l.rowHeight();
    // With rows of 13 this is 8 * 13 + 6 = 110 pixels, of which the shown area takes 108, room for
    // eight whole rows.
    l.place(Rect::fromSize(10, 10, 100, 8 * h + h / 2));
    l.setShownArea(Rect::fromSize(1, 1, 98, 8 * h + h / 2 - 2));
    l.setScrollBar(12);
    return l;
  }
  // Takes a point relative to the list's window. Without the release the button stays down, and
  // the caller must move and release it to finish the drag.
  void pressAt(Point client, bool release = true) {
    const Rect r = ws_->windowRect(list_->hwnd());
    ws_->injectMouseMove(Point{r.left + client.x, r.top + client.y});
    ws_->injectMouseButton(gui::button::Left, true);
    if (release) ws_->injectMouseButton(gui::button::Left, false);
    ws_->processPendingMessagesOnce();
  }
};

TEST_F(ShownAreaTest, OnlyWholeRowsShowAndCount) {
  ListBox& l = cut();
  EXPECT_EQ(l.visibleRows(), 8);
  clickRow(8);  // the cut row
  EXPECT_EQ(clicks_, "");
  clickRow(7);
  EXPECT_EQ(clicks_, "7;");
  key(vk::End);
  // 20 entries less 8 whole rows.
  EXPECT_EQ(l.topIndex(), 12);  // the last entry on the last whole row
}

TEST_F(ShownAreaTest, TheScrollBarPagesAndDragsWithoutChoosing) {
  ListBox& l = cut();
  ASSERT_TRUE(l.scrollBarShown());
  const Rect bar = l.scrollBarRect();
  EXPECT_EQ(bar.right, 99);
  pressAt({bar.left + 4, bar.bottom - 2});
  EXPECT_EQ(l.topIndex(), 7);  // a page is one row short of the rows shown
  pressAt({bar.left + 4, bar.top + 1});
  EXPECT_EQ(l.topIndex(), 0);
  // The thumb dragged to the bottom shows the last entries.
  pressAt({bar.left + 4, bar.top + 2}, false);
  const Rect r = ws_->windowRect(list_->hwnd());
  // The pointer ends below the bar and outside the list's window; the drag must go on there and
  // stop at the last page.
  ws_->injectMouseMove(Point{r.left + bar.left + 4, r.top + bar.bottom + 40});
  ws_->injectMouseButton(gui::button::Left, false);
  ws_->processPendingMessagesOnce();
  EXPECT_EQ(l.topIndex(), 12);
  EXPECT_EQ(clicks_, "");
  EXPECT_EQ(l.currentIndex(), -1);
  // With no more entries than rows there is no bar, and its place is a row's.
  while (l.count() > 8) l.deleteString(l.count() - 1);
  EXPECT_FALSE(l.scrollBarShown());
  pressAt({bar.left + 4, 3});
  EXPECT_EQ(clicks_, "0;");
}

}  // namespace
