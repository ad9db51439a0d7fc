/*
 * Tests the combo box with its real list window in a headless window system. PushMe or a press on
 * the element opens the list and enters the element in the set of open ones; a pick, a key, a
 * press outside or the CloseList command closes it again. The entry selected in the open list and
 * the committed one are separate: closing either commits the first or returns to the second. Picks
 * are read from the COMBOBOXEVENTs the recording master collects, and a fake scroller stands in
 * for the linked one.
 */
#include "skin/elements/MCComboBox.h"

#include <gtest/gtest.h>

#include "foundation/CF.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "platform/gui/VirtualKeys.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

// The list scroller a combo links to: records what the combo asks of it.
struct FakeScroller : ElementControl {
  ElementControl* target = nullptr;
  // -1 lies outside the scale of 0 to 1000, so it shows that no position was set yet.
  int32_t promille = -1;
  bool shown = false;
  void SetSendEventsToObject(ElementControl* element) override { target = element; }
  void SetScrollerByPromille(int32_t p, bool, bool) override { promille = p; }
  std::optional<double> StartWert() override { return promille; }
  void ShowPopUpScrollerAtPos(int32_t, int32_t, bool, bool) override { shown = true; }
  // The assignment yields false, so this hides the scroller and answers true.
  bool HidePopUpScroller() override { return !(shown = false); }
};

class ComboBoxTest : public ::testing::Test, protected testsupport::ElementWorld<> {
 protected:
  void SetUp() override {
    facade.NotSchrift = "DejaVu Sans";
    master.scenes["MIXER"] = 2;
    testsupport::addPictures(bitmaps, {"pas", "act"});
    // The element covers x 10 to 130 and y 20 to 40: a text field 100 wide, then a button 20 wide.
    // The list starts 20 below the element's top, directly under it. The specials are offsets from
    // the element, not scene positions.
    record = testsupport::elementRecord({.name = "MX_EQPRESET",
                                         .subtype = "COMBOBOX",
                                         .function = "Preset",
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
                                                      {"ListTop", "20"},
                                                      {"ListWidth", "120"},
                                                      {"ListHeight", "118"}}});
  }

  MCComboBox& build(int entries, bool linked = false) {
    // The scroller's name goes into the record before the element is made from it, the object
    // itself is handed over afterwards. The record keeps the special, so a later build in the same
    // test has it too.
    if (linked) record.AddSpecial("ListScroller", "MX_EQSCROLL");
    make(combo, record, 7);
    if (linked) combo->SetListScroller(&scroller);
    for (int i = 0; i < entries; ++i) combo->AddToList("preset " + std::to_string(i));
    return *combo;
  }
  bool listShown() { return ws->isShown(combo->host().hwnd()); }
  // The list indexes the COMBOBOXEVENTs carried.
  std::vector<int> picks() {
    // Value 4 of the event is the list index, with -1 for no selection. Other events are skipped.
    std::vector<int> r;
    for (const auto& e : master.events)
      if (e.name == "COMBOBOXEVENT") r.push_back(static_cast<int>(skin::valueAt(e.values, 4).number()));
    return r;
  }

  MCTransferbutton record;
  FakeScroller scroller;
  // Declared after the scroller and therefore destroyed before it, so the combo does not outlive
  // the object whose address it was given.
  std::unique_ptr<MCComboBox> combo;
};

}  // namespace

TEST_F(ComboBoxTest, PressOpensAndAPickClosesWithTheChosenEntry) {
  MCComboBox& c = build(5, true);
  // x 115 lies on the button part, which starts at 110.
  EXPECT_TRUE(c.MausDownCheck(115, 30, 1, 0));
  EXPECT_EQ(c.BStatus(), ElementState::Active);
  EXPECT_TRUE(listShown());
  EXPECT_EQ(open.items(), std::vector<int32_t>{7});
  // The list takes the focus, so the keys that follow reach it first.
  EXPECT_EQ(ws->focus(), c.host().List1->hwnd());
  EXPECT_TRUE(picks().empty());

  // Row 3 counted from 0: three full row heights down and 4 pixels into the row.
  const plat::Rect r = ws->windowRect(c.host().List1->hwnd());  // a click on entry 3
  ws->injectMouseMove({r.left + 5, r.top + 3 * c.host().List1->rowHeight() + 4});
  ws->injectMouseButton(plat::gui::button::Left, true);
  ws->processPendingMessagesOnce();
  EXPECT_EQ(c.BStatus(), ElementState::Passive);
  EXPECT_FALSE(listShown());
  EXPECT_TRUE(open.items().empty());
  EXPECT_EQ(picks(), std::vector<int>{3});
  EXPECT_EQ(c.lastListIndex(), 3);
  EXPECT_EQ(c.GetItemText(0), "preset 3");
  // The pick goes out as an event alone; the list's own click command must not appear beside it.
  EXPECT_TRUE(master.commands.empty());
}

TEST_F(ComboBoxTest, CloseListRestoresOrReportsTheSelection) {
  struct Case {
    // The argument decides: NOEVENT in any case goes back to entry 1 and reports nothing, no
    // argument goes back and reports 1, KEEP commits 4 and reports it.
    skin::VariantList how;
    int selectedAfter;
    std::vector<int> events;
  };
  // Committed entry 1, then the user moved to entry 4 in the open list.
  for (const Case& k : {Case{{skin::Variant("NOEVENT")}, 1, {}}, Case{{skin::Variant("noevent")}, 1, {}},
                        Case{{}, 1, {1}}, Case{{skin::Variant("KEEP")}, 4, {4}}}) {
    // Each round builds a new combo, but the master stays and would carry the events of the round
    // before.
    master.events.clear();
    MCComboBox& c = build(6);
    c.SetSelectedElementSilent(1);
    c.PushMe(false);
    ASSERT_TRUE(listShown());
    // false moves the selection without counting as a click, so the list stays open and entry 1
    // stays committed.
    c.host().SetSelectedIndex(4, false);
    c.UniversalObjectBefehl("CloseList", k.how);
    const std::string name = k.how.empty() ? "(none)" : k.how[0].text();
    EXPECT_EQ(c.GetSelectedIndex(), k.selectedAfter) << name;
    EXPECT_EQ(picks(), k.events) << name;
    EXPECT_FALSE(listShown()) << name;
    EXPECT_EQ(c.BStatus(), ElementState::Passive) << name;
    EXPECT_TRUE(open.items().empty()) << name;
  }
}

TEST_F(ComboBoxTest, KeysMoveTheSelectionAndEnterPicks) {
  MCComboBox& c = build(5);
  c.SetSelectedElementSilent(0);
  c.PushMe(false);
  for (int k : {plat::gui::vk::Down, plat::gui::vk::Down, plat::gui::vk::Return}) {
    // One message pass per key, so each one is handled before the next arrives.
    ws->injectKey(k, true);
    ws->processPendingMessagesOnce();
  }
  EXPECT_EQ(picks(), std::vector<int>{2});
  EXPECT_FALSE(listShown());
  EXPECT_TRUE(master.commands.empty());  // moving sent no list click
  const auto& e = master.events.back().values;
  // Value 1 names the key that picked the entry, here 13 for Enter.
  EXPECT_EQ(skin::valueAt(e, 1).number(), 13);
}

// A click on an entry of a combo box without a list scroller only selected
// it and sent the list's command; the list stayed open.
TEST_F(ComboBoxTest, WithoutAScrollerAClickChoosesToo) {
  MCComboBox& c = build(5);
  c.PushMe(false);
  // true makes the selection count as a click: it closes the list and reports the entry, as a
  // mouse click does.
  c.host().SetSelectedIndex(2, true);
  EXPECT_TRUE(master.commands.empty());
  EXPECT_FALSE(listShown());
  EXPECT_EQ(picks(), std::vector<int>{2});
  EXPECT_EQ(c.lastListIndex(), 2);
}

// End in an open list also moved the song to its end, and Esc asked to end
// the program: the keys an open list uses stay with it.
TEST_F(ComboBoxTest, TheKeysOfAnOpenListActOnTheListOnly) {
  namespace vk = plat::gui::vk;
  // The list starts at entry 2 of 0 to 4. Page down lands on 4 because five entries fit in one
  // page. Escape returns to the committed 1 without an event, Enter commits 2. 'A' means nothing
  // to the list and is the one key here that goes on to the program.
  struct Case {
    int key;
    int selectedAfter;  // committed entry 1, the list at entry 2
    bool open;
    std::vector<int> picked;
    bool reachesTheProgram;
  } cases[] = {
      {vk::End, 4, true, {}, false}, {vk::Home, 0, true, {}, false},    {vk::Next, 4, true, {}, false},
      {vk::Up, 1, true, {}, false},  {vk::Escape, 1, false, {}, false}, {vk::Return, 2, false, {2}, false},
      {'A', 2, true, {}, true},
  };
  for (const Case& k : cases) {
    master.events.clear();
    // Cleared for each case, or a key passed on earlier would count for this one.
    master.keysDown.clear();
    MCComboBox& c = build(5);
    c.SetSelectedElementSilent(1);
    c.PushMe(false);
    c.host().SetSelectedIndex(2, false);
    ws->injectKey(k.key, true);
    ws->processPendingMessagesOnce();
    EXPECT_EQ(c.GetSelectedIndex(), k.selectedAfter) << k.key;
    EXPECT_EQ(listShown(), k.open) << k.key;
    EXPECT_EQ(picks(), k.picked) << k.key;
    EXPECT_EQ(!master.keysDown.empty(), k.reachesTheProgram) << k.key;
    EXPECT_TRUE(master.commands.empty()) << k.key;
  }
}

// A list told to name no entry, after it named one: the arrow keys start
// from the first entry, not from the one the list held before, and Esc
// leaves it naming none.
TEST_F(ComboBoxTest, FromNoEntryTheArrowKeysStartAtTheFirst) {
  namespace vk = plat::gui::vk;
  struct Case {
    const char* what;
    std::vector<int> keys;
    int selectedAfter;
    std::vector<int> picked;
  } cases[] = {
      {"Down", {vk::Down}, 0, {}},
      {"Up", {vk::Up}, 0, {}},
      {"Down, Down, Enter", {vk::Down, vk::Down, vk::Return}, 1, {1}},
      {"Esc", {vk::Escape}, -1, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    master.events.clear();
    MCComboBox& c = build(5);
    // Entry 3 first, so that the list has an old position it could wrongly go on from: Down would
    // then give 4 instead of 0.
    c.SetSelectedElementSilent(3);
    c.SetSelectedElementSilent(-1);
    EXPECT_EQ(c.GetSelectedIndex(), -1);
    c.PushMe(false);
    for (int key : k.keys) {
      ws->injectKey(key, true);
      ws->processPendingMessagesOnce();
    }
    // Both Down and Up give 0 at first; the second Down gives 1. Escape returns to what was
    // committed, and that is -1.
    EXPECT_EQ(c.GetSelectedIndex(), k.selectedAfter);
    EXPECT_EQ(picks(), k.picked);
  }
}

TEST_F(ComboBoxTest, APressOutsideClosesTheListAsItWasAndGoesOn) {
  std::vector<plat::Point> scenePresses;
  // The handler takes the press and notes it, to show that closing the list does not swallow it.
  ws->setHandler(scene, [&](plat::gui::Message& m) {
    if (m.type == plat::gui::MessageType::MouseDown) scenePresses.push_back({m.x, m.y});
    return m.type == plat::gui::MessageType::MouseDown;
  });
  MCComboBox& c = build(5);
  c.SetSelectedElementSilent(1);
  c.PushMe(false);
  c.host().SetSelectedIndex(3, false);
  auto press = [&](plat::Point at) {
    ws->injectMouseMove(at);
    ws->injectMouseButton(plat::gui::button::Left, true);
    ws->injectMouseButton(plat::gui::button::Left, false);
    ws->processPendingMessagesOnce();
  };
  // Outside both parts: the list lies at x 10 to 130 and starts at y 40.
  press({300, 250});
  EXPECT_FALSE(listShown());
  // The move to entry 3 is dropped and the committed entry returns without an event, as with
  // Escape.
  EXPECT_EQ(c.GetSelectedIndex(), 1);
  EXPECT_TRUE(picks().empty());
  EXPECT_TRUE(open.items().empty());
  EXPECT_EQ(scenePresses.size(), 1u);  // the press still reaches what it landed on
}

// The first press of a double click chose the entry and closed the list; the
// second landed on whatever lay under it.
TEST_F(ComboBoxTest, TheSecondPressOfADoubleClickOnAnEntryGoesNowhere) {
  int scenePresses = 0;
  ws->setHandler(scene, [&](plat::gui::Message& m) {
    if (m.type == plat::gui::MessageType::MouseDown) ++scenePresses;
    // Counts without taking the message.
    return false;
  });
  MCComboBox& c = build(5);
  c.PushMe(false);
  const plat::Rect r = ws->windowRect(c.host().List1->hwnd());
  const plat::Point entry3{r.left + 5, r.top + 3 * c.host().List1->rowHeight() + 4};
  auto click = [&] {
    ws->injectMouseMove(entry3);
    ws->injectMouseButton(plat::gui::button::Left, true);
    ws->injectMouseButton(plat::gui::button::Left, false);
    ws->processPendingMessagesOnce();
  };
  click();
  // The clock has not moved since the first click, so this is the second half of a double click.
  // The list is gone by now and the point lies over the scene, which must not see the press.
  click();
  EXPECT_EQ(picks(), std::vector<int>{3});
  EXPECT_EQ(scenePresses, 0);
  // Later, a press there is an ordinary press again.
  plat::clock::advance(600);
  // 600 ms later the press no longer belongs to the double click, so it reaches the scene.
  click();
  EXPECT_EQ(scenePresses, 1);
}

TEST_F(ComboBoxTest, AComboBoxWithoutEntriesDoesNotOpen) {
  MCComboBox& c = build(0);
  // The press is still taken, so it does not fall through to what lies behind, but neither state
  // nor list changes.
  EXPECT_TRUE(c.MausDownCheck(115, 30, 1, 0));
  EXPECT_EQ(c.BStatus(), ElementState::Passive);
  EXPECT_FALSE(listShown());
  EXPECT_TRUE(open.items().empty());
  // Whether there are entries is looked at on each opening, so one added later is enough.
  c.AddToList("only");
  c.PushMe(false);
  EXPECT_TRUE(listShown());
}

TEST_F(ComboBoxTest, TheButtonWithNothingSelectedReportsNoneAndLeavesTheListOpen) {
  MCComboBox& c = build(3);
  c.PushMe(false);
  // The second push returns the element to passive and reports -1, but the list stays shown and
  // registered. State and visibility of the list can therefore differ here.
  c.PushMe(false);
  EXPECT_EQ(c.BStatus(), ElementState::Passive);
  EXPECT_EQ(picks(), std::vector<int>{-1});
  EXPECT_TRUE(listShown());
  EXPECT_EQ(open.items(), std::vector<int32_t>{7});
}

TEST_F(ComboBoxTest, HitAreaIsStrictlyInsideTextFieldAndButton) {
  MCComboBox& c = build(0);
  struct Case {
    int x, y;
    bool hit;
  };
  // The edges miss: 10 < x < 130 and 20 < y < 40. x 129 is on the button part, so both parts
  // count.
  for (const Case k : {Case{10, 30, false}, Case{11, 30, true}, Case{129, 30, true}, Case{130, 30, false},
                       Case{50, 20, false}, Case{50, 21, true}, Case{50, 39, true}, Case{50, 40, false}})
    EXPECT_EQ(c.MausMoveCheck(k.x, k.y), k.hit) << k.x << "," << k.y;
  c.SetElementState(ElementState::Invisible);
  EXPECT_FALSE(c.MausMoveCheck(50, 30));
}

TEST_F(ComboBoxTest, LinkedScrollerSetsTheTopEntry) {
  MCComboBox& c = build(20, true);
  // Eight of twenty entries count as visible, which makes 20 - 8 = 12 scroll steps.
  ASSERT_EQ(c.GetElementsVisible(), 8);
  EXPECT_EQ(scroller.target, &c);
  // 1000 is the top of the list and 0 its end: the entry is (1000 - value) * 12 / 1000, rounded.
  // 667 gives 3.996 and so 4.
  struct Case {
    double value;
    int top;
  };
  // 0 asks for 12; the list shows 9 rows and stops at 11.
  for (const Case k : {Case{1000, 0}, Case{667, 4}, Case{0, 11}}) {
    c.UniversalObjectBefehl("ScrollerChanged", {{}, {}, {}, {}, k.value});
    EXPECT_EQ(c.GetTopIndex(), k.top) << k.value;
  }
  c.UniversalObjectBefehl("ScrollerChanged", {{}, {}, {}, {}, 667.0});
  c.PushMe(false);  // opening puts the scroller where the list is
  // The way back gives the same number: 1000 - 4 * 1000 / 12 is 666.7, rounded to 667. Opening
  // therefore does not shift the list.
  EXPECT_EQ(scroller.promille, 667);
  EXPECT_TRUE(scroller.shown);
  c.UniversalObjectBefehl("CloseList", {skin::Variant("NOEVENT")});
  EXPECT_FALSE(scroller.shown);
}

TEST_F(ComboBoxTest, SelectionFromCodeCommitsThroughTheListClick) {
  MCComboBox& c = build(8, true);
  // Commits and reports like a click; the silent call below commits as well but adds no event, so
  // the picks stay at one.
  c.SetSelectedElement(5);
  EXPECT_EQ(picks(), std::vector<int>{5});
  c.SetSelectedElementSilent(2);
  EXPECT_EQ(picks(), std::vector<int>{5});
  EXPECT_EQ(c.lastListIndex(), 2);
  // The argument does not choose an entry: 5 still answers the text of the committed entry 2.
  EXPECT_EQ(c.GetItemText(5), "preset 2");
  EXPECT_EQ(c.SetTopElement(skin::Variant(0)), -1);  // all eight show: the top stays 0
  // Asking for the top it already has answers -1, asking for another answers 0, even though the
  // top cannot move here.
  EXPECT_EQ(c.SetTopElement(skin::Variant(2)), 0);
  EXPECT_EQ(c.GetTopIndex(), 0);
}

TEST_F(ComboBoxTest, ListReportsGoOutAsTheComboBoxsOwnEvents) {
  struct Case {
    const char* word;
    skin::VariantList in;
    skin::VariantList out;  // the event's values, element index first
  };
  const skin::Variant S("MIXER");
  const skin::Variant N("MX_EQPRESET");
  for (const Case& k : {
           // (the keys the open list uses itself go no further: see above)
           Case{"ListKeyDown", {7, 65, 1, S, 2, N}, {7, 65, 1, S, 2, N}},
           Case{"listkeyup", {7, 38, 2, S, 2, N}, {7, 38, 2, S, 2, N}},
           Case{"ListMouseUp", {7, 1, 0, 12.5, 30, S, 2, N}, {7, 1, 0, 12.5, 30, S, 2, N}},
           Case{"ListMouseMove", {7, 0, 4, 3, 4, S, 2, N}, {7, 0, 4, 3, 4, S, 2, N}},
           // A key code beyond 16 bits wraps as the 16-bit value it is sent as.
           Case{"ListKeyUp", {7, 65537, 0, S, 2, N}, {7, 1, 0, S, 2, N}},
       }) {
    master.events.clear();
    MCComboBox& c = build(3);
    // The word is matched without regard to case, and the values are passed on in the same order.
    c.UniversalObjectBefehl(k.word, k.in);
    ASSERT_EQ(master.events.size(), 1u) << k.word;
    EXPECT_TRUE(plat::text::equalsNoCase(master.events[0].name, k.word)) << k.word;
    const auto& got = master.events[0].values;
    ASSERT_EQ(got.size(), k.out.size()) << k.word;
    // Compared as text, so a number may change its type on the way as long as it reads the same.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].text(), k.out[i].text()) << k.word << " value" << i;
    EXPECT_EQ(c.BStatus(), ElementState::Passive) << k.word;
  }
}

TEST_F(ComboBoxTest, RolloverFadeReturnsToTheRestingStateAfterThePointerLeft) {
  plat::clock::useFakeClock(1000);
  struct Case {
    // The rollover state depends on the resting state it started from, and the fade must lead back
    // to that same one.
    int32_t from, during, after;
  };
  for (const Case k : {Case{ElementState::Passive, ElementState::PassiveRollover, ElementState::Passive},
                       Case{ElementState::Active, ElementState::ActiveRollover, ElementState::Active}}) {
    MCComboBox& c = build(3);
    // Set directly on the combo. With 4 phases, 120 of 240 ms after the pointer left show phase 3.
    c.Phases = 4;
    c.SetElementState(k.from, true);
    c.StartFade();
    EXPECT_EQ(c.BStatus(), k.during) << k.from;
    plat::clock::advance(500);
    EXPECT_TRUE(c.DoFadeControl(50, 30)) << k.from;  // over it: the fade starts again
    plat::clock::advance(120);
    EXPECT_TRUE(c.DoFadeControl(300, 200)) << k.from;
    EXPECT_EQ(c.ActualPhase(), 3) << k.from;
    plat::clock::advance(130);
    // 120 + 130 = 250 ms are past the 240 ms of the way back, so this tick ends the fade.
    EXPECT_FALSE(c.DoFadeControl(300, 200)) << k.from;
    EXPECT_EQ(c.BStatus(), k.after) << k.from;
  }
}

TEST_F(ComboBoxTest, TheOpenListLiesUnderItsComboWhereverTheSceneIs) {
  // Away from the origin, so that a list placed by scene coordinates alone would show up in the
  // wrong place.
  ws->moveWindow(scene, {30, 100, 430, 400});
  MCComboBox& c = build(5);
  c.Paint();  // the scene adopts the list window
  c.Paint();
  for (int round = 0; round < 2; ++round) {  // a second opening finds it on the background already
    c.PushMe(false);
    ASSERT_TRUE(listShown());
    const plat::Rect r = ws->windowRect(c.host().hwnd());
    // The scene's left edge plus the element's; below, the scene's top, the element's and ListTop.
    // An offset added once more on reopening would fail in round 1.
    EXPECT_EQ(r.left, 30 + 10) << round;
    EXPECT_EQ(r.top, 100 + 20 + 20) << round;
    // Closed without an event, so that the second PushMe opens the list again instead of acting on
    // an open one.
    c.UniversalObjectBefehl("CloseList", {skin::Variant("NOEVENT")});
  }
}
