/*
 * Checks how a scroller turns pixels into values and back, and when it reports a value. Each test
 * adjusts the record first, because build creates the scroller from the record as it stands, and
 * then presses, drags, sends a shortcut or calls a setter. The results are read from the head
 * position, the value and the commands of the fake master, in some tests also from the store, a
 * linked object or a master button. Mouse positions count from the canvas, but Pointerposition
 * counts from the element's own edge, which lies at x = 100.
 */
#include "skin/elements/MCScroller.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/CF.h"
#include "skin/elements/MCButton.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

class ScrollerTest : public ::testing::Test, protected testsupport::ElementWorld<FakeAppMaster, FakeCanvas> {
 protected:
  ScrollerTest() { canvas = FakeCanvas(400, 200); }
  void SetUp() override {
    record = testsupport::elementRecord({.name = "MX_VOLUME",
                                         .subtype = "scroller",
                                         .function = "Volume",
                                         .scene = "MIXER",
                                         .place = plat::Rect::fromSize(100, 50, 120, 20)});
    // With a width of 120 and a head of 21 the head's centre runs from 10 to 110. These 100 pixels
    // stand for the default 1000 units, so a pixel is worth 10.
    record.PoinerWidth = 21;
    record.Pointerheight = 21;
    record.orientation = "horizontal";
  }

  MCScroller& build() { return make(scroller, record, 8); }
  std::vector<std::string> sentValues() const {
    std::vector<std::string> out;
    for (const auto& c : master.commands) out.push_back(c.scrollerValue);
    return out;
  }

  MCTransferbutton record;
  std::unique_ptr<MCScroller> scroller;
};

}  // namespace

TEST_F(ScrollerTest, HorizontalHeadAndValue) {
  // Half of the range is half of the 100 pixels: 10 + 50 = 60, or x = 160 on the canvas.
  record.StartWert = 500;
  MCScroller& s = build();
  EXPECT_EQ(s.fields.ScrollerMin, 0);
  EXPECT_EQ(s.fields.ScrollerMax, 1000) << "a record range of 0 .. 0 is 0 .. 1000";
  EXPECT_EQ(s.Pointermin, 10);
  EXPECT_EQ(s.Pointermax, 110);
  EXPECT_EQ(s.Pointerposition, 60);
  ASSERT_TRUE(s.MausDownCheck(160, 60, 1, 0)) << "on the head";
  EXPECT_EQ(*s.BStatus(), 2);
  // 135 - 100 = 35 lies 25 pixels past the start at 10, and 25 / 100 * 1000 = 250.
  s.DoScrollControl(135, 60);
  EXPECT_EQ(s.GetScrollerByValue(), 250);
  s.DoScrollControl(135, 60);  // no move: nothing sent
  s.DoScrollControl(20, 60);   // past the start: pinned
  // The head is already pinned at 10, so this second pull past the start sends no second "0".
  s.DoScrollControl(0, 60);
  EXPECT_EQ(s.Pointerposition, 10);
  s.MausUpCheck(0, 0);
  EXPECT_EQ(*s.BStatus(), 0);
  EXPECT_EQ(sentValues(), (std::vector<std::string>{"500", "250", "0"}));
  EXPECT_EQ(master.commands[1], (RecordedCommand{"Volume", "", "MX_VOLUME", 8, "250"}));
}

TEST_F(ScrollerTest, DraggedValuesAreNotMadeWhole) {
  record.width = 160;  // P = 140 pixels for 1000 units
  MCScroller& s = build();
  s.MausDownCheck(100 + 10, 60, 1, 0);
  // One pixel is 1000 / 140 = 7.142857... units, and the command carries it with 15 significant
  // digits.
  s.DoScrollControl(100 + 11, 60);
  EXPECT_EQ(sentValues().back(), "7.14285714285714");
}

TEST_F(ScrollerTest, VerticalLargerValuesLieHigher) {
  record.orientation = "Vertical";
  record.width = 20;
  record.height = 120;
  record.StartWert = 1000;
  MCScroller& s = build();
  EXPECT_EQ(s.Pointerposition, s.Pointermin);
  s.SetScrollerByValue(0, true, false);
  EXPECT_EQ(s.Pointerposition, s.Pointermax);
  EXPECT_EQ(s.GetScrollerByPromille(), 0);
}

TEST_F(ScrollerTest, SettersClampTheirInput) {
  struct Case {
    const char* name;
    int32_t min, max;
    char setter;  // m per mille, p percent, v value
    double input;
    double value;
  };
  // A range with min above max is inverted: per mille runs from min to max, so 0 gives 100 and
  // 1000 gives 0, while a plain value is held between the two bounds whatever their order. In -50
  // .. 50, percent 50 is -50 + 0.5 * 100 = 0.
  const Case cases[] = {
      {"per mille above", 0, 1000, 'm', 1500, 1000},    {"per mille below", 0, 1000, 'm', -5, 0},
      {"percent above", 0, 1000, 'p', 150, 1000},       {"value above", 0, 1000, 'v', 1200, 1000},
      {"inverted, above", 100, 0, 'v', 150, 100},       {"inverted, below", 100, 0, 'v', -20, 0},
      {"inverted, per mille 0", 100, 0, 'm', 0, 100},   {"inverted, per mille 1000", 100, 0, 'm', 1000, 0},
      {"other range, percent 50", -50, 50, 'p', 50, 0},
  };
  for (const auto& c : cases) {
    record.min = c.min;
    record.max = c.max;
    // No case expects 42, so a setter that did nothing would be noticed.
    record.StartWert = 42;
    MCScroller& s = build();
    switch (c.setter) {
      case 'm':
        s.SetScrollerByPromille(int32_t(c.input), true, false);
        break;
      case 'p':
        s.SetScrollerByPercent(int32_t(c.input), true, false);
        break;
      default:
        s.SetScrollerByValue(c.input, true, false);
        break;
    }
    EXPECT_EQ(s.GetScrollerByValue(), c.value) << c.name;
    EXPECT_GE(s.Pointerposition, s.Pointermin) << c.name;
    EXPECT_LE(s.Pointerposition, s.Pointermax) << c.name;
  }
  EXPECT_TRUE(master.commands.empty()) << "silent setters send nothing";
}

TEST_F(ScrollerTest, LoudAndSilentSets) {
  record.StartWert = 300;
  record.Buttonsubtyp = "scroller invisible";
  MCScroller& s = build();
  // True as the second argument makes the set silent. With false the command goes out even if the
  // value stays at 300.
  s.SetScrollerByValue(300, true, false);
  EXPECT_TRUE(master.commands.empty());
  s.SetScrollerByValue(300, false, false);  // unchanged, but the click action runs
  EXPECT_EQ(*s.BStatus(), 2);
  EXPECT_EQ(sentValues(), (std::vector<std::string>{"300"}));
  s.SetElementVisible(false);
  EXPECT_EQ(*s.BStatus(), 4);
  s.SetScrollerByPromille(100, false, false);
  EXPECT_EQ(*s.BStatus(), 2) << "a loud set shows a hidden scroller active";
  EXPECT_EQ(sentValues().back(), "100");
}

TEST_F(ScrollerTest, JumpClicksMoveTheHeadByTheJumpStep) {
  record.Behave = "jump";
  record.width = 210;
  // The centre of a head 10 wide runs from 5 to 205, so 200 pixels carry 1000 units. The jump step
  // of 50 units is then 10 pixels.
  record.PoinerWidth = 10;
  record.AddSpecial("jumpstep", "50");
  MCScroller& s = build();
  EXPECT_DOUBLE_EQ(s.pixelsPerUnit(), 0.2);
  const int32_t centre = 100 + s.Pointerposition;  // value 0: centre at 105
  // The click is 30 pixels away, more than one step of 10, so the head moves a single step from 5
  // to 15 and stops short of the mouse.
  EXPECT_FALSE(s.MausDownCheck(centre + 30, 60, 1, 0)) << "a jump is no grab";
  EXPECT_EQ(s.GetScrollerByValue(), 50);
  EXPECT_EQ(sentValues(), (std::vector<std::string>{"50"}));
  // 7 pixels right of the centre (off the head, which spans 5 each way): the
  // head centre goes to the click, and the same click then grabs it.
  const int32_t centre2 = 100 + s.Pointerposition;
  // 7 pixels are less than a step of 10, which is why the head lands on the click. The jump and
  // the grab each send a command, so the count goes from 1 to 3.
  EXPECT_TRUE(s.MausDownCheck(centre2 + 7, 60, 1, 0));
  EXPECT_EQ(s.Pointerposition, centre2 + 7 - 100);
  EXPECT_EQ(master.commands.size(), 3u);
  // Exactly on the head's edge is not on the head: it jumps (and then grabs).
  master.commands.clear();
  const int32_t before = s.Pointerposition;
  EXPECT_TRUE(s.MausDownCheck(100 + before + 5, 60, 1, 0));
  EXPECT_EQ(s.Pointerposition, before + 5);
  EXPECT_EQ(master.commands.size(), 2u);
}

TEST_F(ScrollerTest, JumpStepOfZeroGrabsAnywhere) {
  record.Behave = "JUMP";
  MCScroller& s = build();
  // No jumpstep special is set, so the press takes hold although the head stands far away at 10.
  // The drag then puts it at 200 - 100 = 100, which is (100 - 10) / 100 * 1000 = 900.
  EXPECT_TRUE(s.MausDownCheck(200, 60, 1, 0));
  s.DoScrollControl(200, 60);
  EXPECT_EQ(s.Pointerposition, 100);
  EXPECT_EQ(s.GetScrollerByValue(), 900);
}

TEST_F(ScrollerTest, ShortcutSteps) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> specials;
    double start;
    const char* message;
    double value;
    std::size_t sent;
  };
  // 50 per mille of 1000 units is 50, so 30 - 50 is held at 0. Where two PLUS specials are given
  // the later one decides: 100 per mille makes 30 + 100 = 130. Without specials MINUS does
  // nothing, but NEUTRAL still goes to 0. A step that is not a number counts as no step, and
  // nothing is sent.
  const Case cases[] = {
      {"minus per mille, clamped", {{"SHORTCUTMINUSSTEPPROMILLE", "50"}}, 30, "MINUS", 0, 1},
      {"minus without specials", {}, 30, "minus", 30, 0},
      {"plus in value units", {{"SHORTCUTPLUSSTEP", "25"}}, 30, "PLUS", 55, 1},
      {"last of a group wins", {{"SHORTCUTPLUSSTEP", "25"}, {"SHORTCUTPLUSSTEPPROMILLE", "100"}}, 30, "PLUS", 130, 1},
      {"neutral without specials", {}, 300, "NEUTRAL", 0, 1},
      {"neutral per mille", {{"SHORTCUTNEUTRALVALUEPROMILLE", "500"}}, 0, "NEUTRAL", 500, 1},
      {"non-numeric step ignored", {{"SHORTCUTPLUSSTEP", "lots"}}, 30, "PLUS", 30, 0},
      {"max", {}, 30, "MAX", 1000, 1},
      {"unknown message", {}, 30, "JUMP", 30, 0},
  };
  for (const auto& c : cases) {
    // The cases share one record, so it is emptied first; a PLUS step left from an earlier case
    // would move the non-numeric case off 30.
    record.UnloadAll();
    for (const auto& [k, v] : c.specials) record.AddSpecial(k, v);
    record.StartWert = int32_t(c.start);
    // Cleared before build, so the cases that expect 0 commands also show that creation sends
    // none.
    master.commands.clear();
    MCScroller& s = build();
    s.ShortcutEvent(c.message, 0, 0, -1, -1);
    EXPECT_EQ(s.GetScrollerByValue(), c.value) << c.name;
    EXPECT_EQ(master.commands.size(), c.sent) << c.name;
  }
}

TEST_F(ScrollerTest, PersistentValueSurvivesARestart) {
  record.Persistent = "Globale";
  record.StartWert = 100;
  MCScroller& s = build();
  // Creation already writes the start value to the store, before anyone has moved the head.
  EXPECT_EQ(store.GetPersistantValue("MX_VOLUME", 2), "100");
  s.MausDownCheck(100 + s.Pointerposition, 60, 1, 0);
  s.DoScrollControl(160, 60);
  // The drag itself stores the value; no mouse release has happened yet.
  EXPECT_EQ(store.GetPersistantValue("MX_VOLUME", 2), "500");
  // The record still says 100, so 500 must come from the store, which goes before the start value.
  EXPECT_EQ(build().GetScrollerByValue(), 500);
}

TEST_F(ScrollerTest, LinkedListScrollerTellsItsListWhileDragged) {
  struct List : ElementControl {
    std::vector<skin::VariantList> changes;
    skin::Variant UniversalObjectBefehl(const std::string& name, const skin::VariantList& v) override {
      if (name == "ScrollerChanged") changes.push_back(v);
      return skin::Variant::empty();
    }
  } list;
  MCScroller& s = build();
  s.SetSendEventsToObject(&list);
  s.MausDownCheck(100 + s.Pointerposition, 60, 1, 0);
  // With an object linked, the dragged value goes there instead of to the master, and as the
  // number 500.0 rather than as text.
  s.DoScrollControl(160, 60);
  EXPECT_EQ(master.commands.size(), 1u) << "the press itself still sends its command";
  ASSERT_EQ(list.changes.size(), 1u);
  EXPECT_EQ(list.changes[0], (skin::VariantList{"Volume", "", "MX_VOLUME", 8, 500.0}));
}

TEST_F(ScrollerTest, PressSwitchesOnAPassiveMasterButton) {
  const MCTransferbutton masterRecord =
      testsupport::elementRecord({.name = "MX_ECHO", .subtype = "BUTTON on off", .function = "Echo"});
  MCButton masterButton;
  masterButton.CreateElement(argsFor(masterRecord, 3));
  master.elements["MX_ECHO"] = &masterButton;
  record.AddSpecial("MASTER", "MX_ECHO");
  MCScroller& s = build();
  s.MausDownCheck(100 + s.Pointerposition, 60, 1, 0);
  EXPECT_EQ(*masterButton.BStatus(), 2);
  // The scroller's own command comes first, then Echo from the button it switched on. The second
  // press adds one more, 2 + 1 = 3.
  ASSERT_EQ(master.commands.size(), 2u);
  EXPECT_EQ(master.commands[1].befehl, "Echo");
  s.MausDownCheck(100 + s.Pointerposition, 60, 1, 0);
  EXPECT_EQ(master.commands.size(), 3u) << "an active master is left alone";
}

TEST_F(ScrollerTest, EmptyRangeKeepsItsOneValue) {
  record.min = 5;
  record.max = 5;
  record.StartWert = 5;
  // A range of 5 .. 5 is kept, unlike 0 .. 0, which becomes 0 .. 1000. Its length is 0, so the per
  // mille and pixel conversions must answer 0 instead of dividing by it.
  MCScroller& s = build();
  s.SetScrollerByPromille(700, true, false);
  EXPECT_EQ(s.GetScrollerByValue(), 5);
  EXPECT_EQ(s.GetScrollerByPromille(), 0);
  EXPECT_EQ(s.pixelsPerUnit(), 0);
  s.MausDownCheck(100 + s.Pointerposition, 60, 1, 0);
  s.DoScrollControl(200, 60);
  // One "5" comes from the press and one from the drag, although the value cannot change.
  EXPECT_EQ(sentValues(), (std::vector<std::string>{"5", "5"}));
}

// A scroller of whole values (a pad's pitch, -12 .. 12 over 130 pixels, about
// 5.4 pixels a step), moved a part of a step by each door: the value stays
// whole, the head stands on its step, and a command goes out only for a new
// step (the press itself tells the value it starts from).
TEST_F(ScrollerTest, WholeValuesWhicheverDoorMovesThem) {
  // One way to move the scroller. The head argument is the canvas x of the head's centre, so the
  // moves can be written as distances from it.
  struct Door {
    const char* name;
    std::function<void(MCScroller&, int32_t head)> move;
    double value;
    std::vector<std::string> sent;
  };
  // Half a step is about 2.7 pixels: 2 pixels left stay at 0, but 3 are 3 / 5.42 = 0.55 of a step
  // and give -1. The click 30 pixels away is nearer than the jump step of 6 * 5.42 = 32.5 pixels,
  // so the head goes to it: 30 / 5.42 = 5.54 becomes 6, sent by the jump and again by the grab.
  // The shortcut's 1.2 becomes 1, and a third becomes 0.
  const Door doors[] = {
      {"a drag of a pixel",
       [](MCScroller& s, int32_t head) {
         s.MausDownCheck(head, 60, 1, 0);
         s.DoScrollControl(head - 1, 60);
         s.DoScrollControl(head - 2, 60);
       },
       0,
       {"0"}},
      {"a drag past half a step",
       [](MCScroller& s, int32_t head) {
         s.MausDownCheck(head, 60, 1, 0);
         s.DoScrollControl(head - 3, 60);
         s.DoScrollControl(head - 3, 60);
         s.DoScrollControl(head - 4, 60);
       },
       -1,
       {"0", "-1"}},
      {"a click on the track, which then grabs the head",
       [](MCScroller& s, int32_t head) { s.MausDownCheck(head + 30, 60, 1, 0); },
       6,
       {"6", "6"}},
      {"a shortcut's part of the range",
       [](MCScroller& s, int32_t) { s.ShortcutEvent("PLUS", 0, 0, -1, -1); },
       1,
       {"1"}},
      {"the wheel's setter", [](MCScroller& s, int32_t) { s.SetScrollerByValue(1.0 / 3.0, true, true); }, 0, {}},
  };
  record.width = 150;
  record.PoinerWidth = 20;
  record.min = -12;
  record.max = 12;
  record.Behave = "jump";
  record.AddSpecial("jumpstep", "6");
  record.AddSpecial("SHORTCUTPLUSSTEPPROMILLE", "50");  // 1.2 steps
  for (const Door& d : doors) {
    SCOPED_TRACE(d.name);
    master.commands.clear();
    MCScroller& s = build();
    // Set on each new scroller before the move, because the record holds nothing that asks for
    // whole values.
    s.TakeWholeValues();
    d.move(s, 100 + s.Pointerposition);
    EXPECT_EQ(s.GetScrollerByValue(), d.value);
    const int32_t at = s.Pointerposition;
    // Setting the same value again puts the head on its exact step. If the move had left it a
    // pixel or two beside that step, the position would change here.
    s.SetScrollerByValue(d.value, true, true);
    EXPECT_EQ(s.Pointerposition, at) << "the head stands off its step";
    EXPECT_EQ(sentValues(), d.sent);
  }
}
