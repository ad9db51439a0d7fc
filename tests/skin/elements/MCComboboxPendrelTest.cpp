/*
 * Opens, fills, picks from and closes a combo box element against a simulated window system. The
 * fixture fills one skin record before each test, and build() turns it into a painted element with
 * the requested number of rows. The drop-down is a tree list found in a library by the element's
 * name, with its own host window. Tests open it with a press on the start button or with PushMe,
 * then compare views that have to agree: whether the host window is shown, whether the element's
 * id is among the open items, and which text the text field holds.
 */
#include "skin/elements/MCComboboxPendrel.h"

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/treelist/TreeListLibrary.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

namespace tl = plat::treelist;

class ListViewComboTest : public ::testing::Test, protected testsupport::ElementWorld<> {
 protected:
  void SetUp() override {
    master.scenes["MIXER"] = 2;
    // A factor other than 1000 makes scaled and unscaled values differ: a font of size 10 comes
    // out 8 high (10 * 800 / 1000), while the list keeps the 120 written in the skin.
    master.coordinateFactorPermille = 800;
    testsupport::addPictures(bitmaps, {"pas", "act"}, "BMP", "(none)");  // the text field's text
    record = testsupport::elementRecord({.name = "MX_PICK",
                                         .subtype = "COMBOBOX",
                                         .scene = "MIXER",
                                         .place = plat::Rect::fromSize(10, 20, 120, 20),
                                         .passive = "pas",
                                         .active = "act",
                                         .specials = {{"TextFieldLeft", "0"},
                                                      {"TextFieldWidth", "100"},
                                                      {"TextFieldHeight", "20"},
                                                      {"StartButtonLeft", "100"},
                                                      {"StartButtonWidth", "20"},
                                                      {"StartButtonHeight", "20"},
                                                      {"ListLeft", "10"},
                                                      {"ListTop", "20"},
                                                      {"ListWidth", "120"},
                                                      {"ListHeight", "100"},
                                                      {"FONTNAME1", "DejaVu Sans"}}});
  }
  // The combo goes first, so that it is destroyed while its list is still loaded. UnloadAll then
  // empties the library, and no list is carried into the next test.
  void TearDown() override {
    combo.reset();
    tl::library().UnloadAll();
  }
  // The id 7 given here is what the set of open items reports later. Row i gets the text "preset
  // i", so the text shown after closing tells which row was taken.
  MCComboboxPendrel& build(int entries) {
    make(combo, record, 7).Paint();
    for (int i = 0; i < entries; ++i) combo->AddListEntry(i, "preset " + std::to_string(i), -1, 1);
    return *combo;
  }
  bool listShown() { return ws->isShown(combo->listHost()->hwnd()); }
  // Dereferences the lookup without a check, so call it only after build().
  tl::TreeList& list() { return *tl::library().list("MX_PICK"); }
  // The rows the "ListMouseDown" events carried.
  std::vector<int> picks() {
    // Value 8 of the event is taken as the row. Other events are passed over, which leaves one
    // number per press, in order of arrival.
    std::vector<int> r;
    for (const auto& e : master.events)
      if (e.name == "ListMouseDown") r.push_back(static_cast<int>(skin::valueAt(e.values, 8).number()));
    return r;
  }
  // Counts from the top left corner of the list window. Without a header, row n starts at n *
  // rowHeight(), and 4 pixels further down is inside it; a header would shift the rows and make
  // this hit the wrong one.
  void clickRow(int row) {
    const plat::Rect r = ws->windowRect(list().hwnd());
    clickAt({r.left + 20, r.top + row * list().rowHeight() + 4});
  }
  void key(int k) { tapKey(k); }

  MCTransferbutton record;
  std::unique_ptr<MCComboboxPendrel> combo;
};

TEST_F(ListViewComboTest, TheDropDownIsOneHeaderlessColumnPlacedByUnscaledGeometry) {
  build(3);
  EXPECT_EQ(ws->parent(combo->listHost()->hwnd()), scene);
  // The list specials count from the element's corner: left 10 + 10 = 20, top 20 + 20 = 40. The
  // size is taken as written; scaled by 800, the width would be 96.
  EXPECT_EQ(ws->placement(combo->listHost()->hwnd()), plat::Rect::fromSize(20, 40, 120, 100));
  EXPECT_FALSE(listShown());
  EXPECT_FALSE(list().hasHeader());
  ASSERT_EQ(list().columnCount(), 1);
  EXPECT_EQ(list().column(0)->width, 120);
  EXPECT_EQ(combo->definitions().fonts[1].height, 8);  // size 10, scaled like the other fonts
  // The first paint placed it: a later move of the element leaves it there.
  combo->BLeft = 200;
  combo->Paint();
  EXPECT_EQ(ws->placement(combo->listHost()->hwnd()).left, 20);
}

TEST_F(ListViewComboTest, OnlyTheStartButtonIsHit) {
  MCComboboxPendrel& c = build(0);
  struct Case {
    int x, y;
    bool hit;
  };
  // The button covers x from 10 + 100 = 110 to 130 and y from 20 to 40, and points on its border
  // do not count: (110, 20) and (130, 30) miss, (111, 21) hits.
  for (const Case k : {Case{115, 30, true}, {50, 30, false}, {110, 20, false}, {130, 30, false}, {111, 21, true}})
    EXPECT_EQ(c.MausMoveCheck(k.x, k.y), k.hit) << k.x << "," << k.y;
}

// It had no rollover fade of its own: StartFade and DoFadeControl did nothing.
TEST_F(ListViewComboTest, RolloverFadeReturnsToTheRestingStateAfterThePointerLeft) {
  plat::clock::useFakeClock(1000);
  for (const int32_t from : {ElementState::Passive, ElementState::Active}) {
    MCComboboxPendrel& c = build(3);
    c.Phases = 4;
    c.SetElementState(from, true);
    c.StartFade();
    EXPECT_EQ(c.BStatus(), from + 1) << from;  // its rollover state
    // Longer than a whole fade, which is over 250 ms after the pointer was last on the button. The
    // next call can return true only because being over the button restarts the time; from there,
    // 120 ms leaves phase 3, and 120 + 130 = 250 ms ends it.
    plat::clock::advance(500);
    EXPECT_TRUE(c.DoFadeControl(115, 30)) << from;  // over its start button: the fade starts again
    plat::clock::advance(120);
    EXPECT_TRUE(c.DoFadeControl(300, 200)) << from;
    EXPECT_EQ(c.ActualPhase(), 3) << from;
    plat::clock::advance(130);
    EXPECT_FALSE(c.DoFadeControl(300, 200)) << from;
    EXPECT_EQ(c.BStatus(), from) << from;
  }
}

TEST_F(ListViewComboTest, AClickOnAnItemClosesWithItsText) {
  MCComboboxPendrel& c = build(4);
  EXPECT_TRUE(c.MausDownCheck(115, 30, 1, 0));
  EXPECT_EQ(c.BStatus(), ElementState::Active);
  EXPECT_TRUE(listShown());
  EXPECT_EQ(open.items(), std::vector<int32_t>{7});
  // Keys go to the window with the focus, so opening has to move it into the list for Enter to
  // work there.
  EXPECT_TRUE(ws->isDescendant(c.listHost()->hwnd(), ws->focus()));
  clickRow(2);
  EXPECT_EQ(c.BStatus(), ElementState::Passive);
  EXPECT_FALSE(listShown());
  EXPECT_TRUE(open.items().empty());
  EXPECT_EQ(c.shownText(), "preset 2");
  EXPECT_EQ(picks(), std::vector<int>{2});
}

// The ways to close differ only when nothing is selected: Enter keeps the list open, while
// CloseList and a second PushMe hide it and leave the old text. With a selection, each of them
// closes and takes over the row's text. A select of -1 means that SelectItem is not called.
TEST_F(ListViewComboTest, KeysAndCloseListCloseOnlyWithASelectedItemToShow) {
  struct Case {
    std::string how;
    int select;
    bool openAfter;
    std::string text;
  };
  const Case cases[] = {
      {"enter", -1, true, "(none)"},  // Enter with nothing selected leaves it open
      {"enter", 1, false, "preset 1"},     {"closelist", -1, false, "(none)"},  // hidden, the text kept
      {"closelist", 3, false, "preset 3"}, {"button", -1, false, "(none)"},  // the start button closes it in any case
      {"button", 0, false, "preset 0"},
  };
  for (const Case& k : cases) {
    MCComboboxPendrel& c = build(4);
    c.PushMe(false);
    ASSERT_TRUE(listShown());
    if (k.select >= 0) c.SelectItem(k.select);
    if (k.how == "enter")
      key(plat::gui::vk::Return);
    else if (k.how == "closelist")
      c.UniversalObjectBefehl("CloseList", {"NOEVENT"});
    else
      c.PushMe(false);
    const std::string name = k.how + " " + std::to_string(k.select);
    EXPECT_EQ(listShown(), k.openAfter) << name;
    EXPECT_EQ(open.contains(7), k.openAfter) << name;
    EXPECT_EQ(c.shownText(), k.text) << name;
    // The first case ends with its list still open, so each case gets a new element.
    combo.reset();
  }
}

TEST_F(ListViewComboTest, ClosingInActiveRolloverKeepsTheState) {
  MCComboboxPendrel& c = build(2);
  c.PushMe(false);
  // A close from Active ends in Passive, as the click on a row shows. From this state the list
  // must still hide and hand over its text, but the state stays.
  c.BStatus(ElementState::ActiveRollover);
  c.SelectItem(1);
  c.UniversalObjectBefehl("CloseList", {});
  EXPECT_FALSE(listShown());
  EXPECT_EQ(c.BStatus(), ElementState::ActiveRollover);
  EXPECT_EQ(c.shownText(), "preset 1");
}

}  // namespace
