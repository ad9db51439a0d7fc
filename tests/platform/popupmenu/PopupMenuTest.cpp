/*
 * Drives a popup menu and a context list on a headless window system by injecting key and mouse
 * input and reading back what was chosen. Input is queued first and handled later: either track()
 * works through it, or a test calls open() or show() and then pumps the messages itself. The menu
 * answers with the id of the chosen item, or -1, as a return value or through result(); the
 * context list hands its row, or -1, to onAnswer. The second fixture builds on the first and
 * shares its world, background window and input helpers.
 */
#include "platform/popupmenu/PopupMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"
#include "platform/popupmenu/ContextList.h"
#include "support/world/HeadlessWorld.h"

namespace {

using namespace plat;
namespace vk = plat::gui::vk;
using plat::popupmenu::ContextList;
using plat::popupmenu::PopupMenu;
using plat::popupmenu::Style;

class PopupMenuTest : public ::testing::Test {
 protected:
  // The window fills the 320 by 240 screen, so a press beside the menu still lands on a window.
  void SetUp() override { back_ = ws_->createWindow(0, Rect::fromSize(0, 0, 320, 240), gui::style::Visible); }
  // A menu of three items with the ids 0, 4 and 9 (ids may have gaps).
  std::unique_ptr<PopupMenu> menu(Style style = Style::Skinned) {
    auto m = std::make_unique<PopupMenu>(*ws_, style);
    m->addItem(0, "Load");
    m->addItem(4, "Save");
    m->addItem(9, "Reset");
    return m;
  }
  // Queues a press and a release per key and pumps nothing, so a test may call this before
  // track(), which then finds the keys waiting.
  void keys(const std::vector<int>& list) {
    for (int k : list) {
      ws_->injectKey(k, true);
      ws_->injectKey(k, false);
    }
  }
  void clickAt(Point p, int button = gui::button::Left) {
    ws_->injectMouseMove(p);
    ws_->injectMouseButton(button, true);
    ws_->injectMouseButton(button, false);
  }
  static Point centre(const Rect& r) { return {r.left + r.width() / 2, r.top + r.height() / 2}; }

  // ws_ is initialised from world_, so world_ has to stay declared before it.
  testsupport::HeadlessWorld world_{1000, testsupport::HeadlessWorld::Root::Process, {320, 240}};
  gui::WindowSystem* ws_ = &world_.ws();
  gui::Hwnd back_ = 0;
};

TEST_F(PopupMenuTest, KeyboardChoosesTheHighlightedItemAndEscOrReturnWithoutOneAnswersNothing) {
  // The expected value is an item id and not a position: two steps down reach the second item,
  // whose id is 4.
  struct Case {
    std::vector<int> keys;
    int expected;
  } cases[] = {
      {{vk::Down, vk::Return}, 0},
      {{vk::Down, vk::Down, vk::Return}, 4},
      {{vk::Up, vk::Return}, 9},                                  // up from no highlight wraps to the last
      {{vk::Down, vk::Down, vk::Down, vk::Down, vk::Return}, 0},  // and down past the last to the first
      {{vk::Down, vk::Escape}, -1},
      {{vk::Return, vk::Escape}, -1},  // Return with nothing highlighted keeps it open
  };
  for (const Case& c : cases) {
    auto m = menu();
    keys(c.keys);
    EXPECT_EQ(m->track({50, 50}), c.expected) << ::testing::PrintToString(c.keys);
    EXPECT_FALSE(ws_->isVisible(m->hwnd()));
  }
}

TEST_F(PopupMenuTest, AClickOnAnItemChoosesItAndAPressOutsideClosesWithoutAChoice) {
  for (Style style : {Style::Skinned, Style::Plain}) {
    auto m = menu(style);
    m->open({40, 40});
    clickAt(centre(m->itemRect(1)));
    ws_->processPendingMessagesOnce();
    EXPECT_FALSE(m->isOpen());
    EXPECT_EQ(m->result(), 4);

    // The same menu opens again after a choice of 4, so a result kept from the first round would
    // show up here instead of -1.
    m->open({40, 40});
    clickAt({300, 220});
    ws_->processPendingMessagesOnce();
    EXPECT_FALSE(m->isOpen());
    EXPECT_EQ(m->result(), -1);
  }
}

TEST_F(PopupMenuTest, TheReleaseOfThePressThatOpenedItChoosesNothing) {
  auto m = menu();
  ws_->injectMouseMove({45, 45});  // the pointer rests on the first item
  // Handles the move before the menu opens, so that the release below is the first input injected
  // for the open menu.
  ws_->processPendingMessagesOnce();
  m->open({40, 40});
  ws_->injectMouseButton(gui::button::Right, false);
  ws_->processPendingMessagesOnce();
  EXPECT_TRUE(m->isOpen());
}

TEST_F(PopupMenuTest, OpensLeftOfOrAboveThePointWhereItWouldLeaveTheScreen) {
  auto m = menu();
  m->open({10, 10});
  const Rect near = ws_->windowRect(m->hwnd());
  EXPECT_EQ(near.left, 10);
  EXPECT_EQ(near.top, 10);
  // The point lies 5 pixels from the right and bottom edges, so the menu has to end at it instead
  // of starting there.
  m->open({315, 235});
  const Rect far = ws_->windowRect(m->hwnd());
  EXPECT_EQ(far.right, 315);
  EXPECT_EQ(far.bottom, 235);
}

TEST_F(PopupMenuTest, AnEmptyMenuAnswersNothingWithoutOpening) {
  PopupMenu empty(*ws_, Style::Plain);
  EXPECT_EQ(empty.track({10, 10}), -1);
  EXPECT_FALSE(ws_->isVisible(empty.hwnd()));
}

class ContextListTest : public PopupMenuTest {
 protected:
  std::unique_ptr<ContextList> list() {
    auto l = std::make_unique<ContextList>(*ws_);
    for (const char* t : {"  Load  ", "  Save  "}) l->list().addString(t);
    // The list spans -1 to 99 across and -1 to 39 down, past each edge of the 68 by 38 window
    // around it.
    l->list().place(Rect::fromSize(-1, -1, 100, 40));
    l->place(Rect::fromSize(60, 60, 68, 38));
    l->onAnswer = [this](int row) { answers_.push_back(row); };
    l->show();
    return l;
  }
  std::vector<int> answers_;
};

TEST_F(ContextListTest, AnswersOnceWithTheRowClickedOrChosenByKeysOrNoneOnEscOrAPressOutside) {
  {
    auto l = list();
    const Rect r = ws_->windowRect(l->list().hwnd());
    // One row height and 3 pixels down lies in the second row, which is answered as row 1.
    clickAt({r.left + 10, r.top + l->list().rowHeight() + 3});
    ws_->processPendingMessagesOnce();
    // A second round of messages gives a repeated answer the chance to show up.
    ws_->processPendingMessagesOnce();
    EXPECT_EQ(answers_, std::vector<int>{1});
  }
  // The arrow keys only move the selection (running the entry moved to ran
  // entries the user passed over); Enter chooses, Esc closes without a choice.
  struct Case {
    // The first Down selects row 0, so Down, Down, Up, Down goes 0, 1, 0, 1. In the last case the
    // Esc after Return must not add a -1.
    std::vector<int> keys;
    std::vector<int> answers;
  } cases[] = {
      {{vk::Down}, {}},
      {{vk::Down, vk::Down, vk::Up, vk::Down, vk::Return}, {1}},
      {{vk::Down, vk::Escape}, {-1}},
      {{vk::Down, vk::Return, vk::Escape}, {0}},
  };
  for (const Case& c : cases) {
    answers_.clear();
    auto l = list();
    keys(c.keys);
    ws_->processPendingMessagesOnce();
    EXPECT_EQ(answers_, c.answers) << c.keys.size() << " keys";
  }
  // A press outside after the keys moved the selection chooses nothing.
  for (bool moved : {false, true}) {
    answers_.clear();
    auto l = list();
    if (moved) keys({vk::Down});
    clickAt({5, 5});
    ws_->processPendingMessagesOnce();
    ws_->processPendingMessagesOnce();
    EXPECT_EQ(answers_, std::vector<int>{-1}) << moved;
  }
}

TEST_F(ContextListTest, ItsWindowStaysOnTheScreenNearItsEdges) {
  auto l = list();
  const Size area = ws_->screenSize();
  // On a screen 320 wide, asking for x = 300 gives 300 - 68 = 232: the window ends at the point
  // asked for. The last case tells this from mere pushing back to the edge, as it expects 319 - 68
  // = 251 and not 252.
  struct Case {
    Point asked;
    Point placed;
  } cases[] = {
      {{60, 60}, {60, 60}},
      {{area.width - 20, 60}, {area.width - 20 - 68, 60}},
      {{60, area.height - 10}, {60, area.height - 10 - 38}},
      {{area.width - 1, area.height - 1}, {area.width - 1 - 68, area.height - 1 - 38}},
  };
  for (const Case& c : cases) {
    l->place(Rect::fromSize(c.asked.x, c.asked.y, 68, 38));
    const Rect r = ws_->windowRect(l->hwnd());
    EXPECT_EQ((Point{r.left, r.top}), c.placed) << c.asked.x << "," << c.asked.y;
    EXPECT_EQ((Size{r.width(), r.height()}), (Size{68, 38}));
  }
}

}  // namespace
