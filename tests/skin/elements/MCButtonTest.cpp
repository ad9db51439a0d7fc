/*
 * Tests the button's state machine through its public calls: presses, shortcuts, silent and loud
 * setters, persistence, radio groups, context menus, resizing and text. build() makes a button
 * from the shared record with the given subtype, whose words decide which changes a press may
 * cause. Effects are read back from recorders: commands sent to the master, areas invalidated on
 * the canvas, words in the store. Since record and recorders outlive a single build, tests that
 * build several buttons clear or change them in between.
 */
#include "ButtonFixture.h"

namespace {

using MCButtonTest = ButtonFixture;

}  // namespace

TEST_F(MCButtonTest, PressesByModeWords) {
  struct Case {
    const char* subtype;
    // States as the tests use them: 0 passive, 1 passive rollover, 2 active, 3 active rollover, 4
    // invisible. "on" allows 0 to 2 and "off" allows 2 to 0, so both words together toggle.
    std::vector<int32_t> states;  // after each press
  };
  const Case cases[] = {
      {"BUTTON on off", {2, 0, 2}}, {"BUTTON on", {2, 2, 2}},
      {"BUTTON off", {0, 0, 0}},    {"BUTTON onrollover", {2, 2, 2}},  // the letters "on" anywhere count
      {"BUTTON", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    MCButton& b = build(c.subtype);
    // The master is shared by all cases; without this the count below would include the presses of
    // earlier subtypes.
    master.commands.clear();
    for (std::size_t i = 0; i < c.states.size(); ++i) {
      // The press is taken and its command sent even where the mode words leave the state alone,
      // as with plain "BUTTON".
      EXPECT_TRUE(b.MausDownCheck(15, 25, 1, 0)) << c.subtype;
      EXPECT_EQ(*b.BStatus(), c.states[i]) << c.subtype << " press " << i;
      EXPECT_EQ(shown(), colourOf(c.states[i])) << c.subtype << " press " << i;
      b.MausUpCheck(15, 25);
    }
    // One command per press, never on release.
    EXPECT_EQ(master.commands.size(), c.states.size()) << c.subtype;
    EXPECT_EQ(master.commands.back(), (RecordedCommand{"Press", "1", "MA_BUTTON", 5, ""})) << c.subtype;
  }
}

TEST_F(MCButtonTest, SilentPushChangesStateAndSendsNothing) {
  MCButton& b = build("BUTTON on off");
  // false suppresses the command but not the state change.
  b.PushMe(false);
  EXPECT_EQ(*b.BStatus(), 2);
  EXPECT_TRUE(master.commands.empty());
  // The shortcut word "push" acts like a loud press: it toggles and sends. "MIN" sends nothing.
  b.ShortcutEvent("push", 116, 0, -1, -1);
  EXPECT_EQ(*b.BStatus(), 0);
  EXPECT_EQ(master.commands.size(), 1u);
  b.ShortcutEvent("MIN", 116, 0, -1, -1);
  EXPECT_EQ(master.commands.size(), 1u);
}

TEST_F(MCButtonTest, HitTestIsStrictAndRefusesLockedUntouchableAndHiddenButtons) {
  MCButton& b = build("BUTTON on invisible");
  struct Case {
    int x, y;
    bool hit;
  };
  // The button covers x 10 to 40 and y 20 to 30, and the edges themselves miss: 10 < x < 40 and 20
  // < y < 30.
  for (const Case c : {Case{10, 25, false}, Case{11, 25, true}, Case{39, 25, true}, Case{40, 25, false},
                       Case{15, 20, false}, Case{15, 29, true}, Case{15, 30, false}})
    EXPECT_EQ(b.MausMoveCheck(c.x, c.y), c.hit) << c.x << "," << c.y;
  // Locking refuses the press without touching the state, so unlocking needs no repair.
  b.buttonlocked(true);
  EXPECT_FALSE(b.MausDownCheck(15, 25, 1, 0));
  b.buttonlocked(false);
  b.SetElementVisible(false);
  // The word "invisible" in the subtype makes visibility a state of the button; showing it again
  // returns it to passive.
  EXPECT_EQ(*b.BStatus(), 4);
  EXPECT_FALSE(b.MausDownCheck(15, 25, 1, 0));
  b.SetElementVisible(true);
  EXPECT_EQ(*b.BStatus(), 0);
  MCButton& untouchable = build("BUTTON on notouch");
  EXPECT_FALSE(untouchable.ActiveElement);
  EXPECT_FALSE(untouchable.MausDownCheck(15, 25, 1, 0));
  EXPECT_TRUE(master.commands.empty());
}

TEST_F(MCButtonTest, PushButtonJoinsThePushListAndIsReleasedSilently) {
  MCButton& b = build("BUTTON on push");
  // Moves the clock on from the time of the build, so that the start time checked below can come
  // from the press alone.
  plat::clock::advance(40);
  b.MausDownCheck(15, 25, 1, 0);
  EXPECT_EQ(*b.BStatus(), 2);
  EXPECT_EQ(*b.PushStartTime(), int32_t(plat::clock::now()));
  // The list holds element indexes; 5 is this button. It is what lets the engine find the buttons
  // it has to release.
  EXPECT_EQ(master.pushed, (std::vector<int32_t>{5}));
  // The pressed picture is brought to the screen at once, since the release follows soon after.
  EXPECT_EQ(canvas.updates, 1);
  EXPECT_EQ(master.commands.size(), 1u);
  // The engine's release after 250 ms: the silent setter with a forced repaint.
  b.SetElementState(0, true);
  EXPECT_EQ(*b.BStatus(), 0);
  EXPECT_EQ(shown(), colourOf(0));
  EXPECT_EQ(master.commands.size(), 1u);
}

TEST_F(MCButtonTest, PersistedStateWords) {
  // Persistence depends on the record naming a group that exists; the last lines show what happens
  // when it does not.
  record.Persistent = "Mix";
  record.state = "Active";
  MCButton& b = build("BUTTON on off invisible");
  // A fresh store starts it passive whatever the record says, and stores that.
  EXPECT_EQ(*b.BStatus(), 0);
  // States are stored as lower-case words, not numbers.
  EXPECT_EQ(store.GetPersistantValue("MA_BUTTON", 3), "passive");
  b.PushMe();
  EXPECT_EQ(store.GetPersistantValue("MA_BUTTON", 3), "active");
  b.SetElementState(3, true);  // rollover states are not stored
  EXPECT_EQ(store.GetPersistantValue("MA_BUTTON", 3), "active");
  b.SetElementVisible(false);
  // The name is looked up without regard to letter case.
  EXPECT_EQ(store.GetPersistantValue("ma_button", 3), "invisible");
  // The stored word wins at the next start.
  store.SetPersistantValue(3, "MA_BUTTON", "Active");
  // A new button with the same name reads the stored word, here with a capital A, so reading
  // ignores case as well.
  EXPECT_EQ(*build("BUTTON on off").BStatus(), 2);
  record.Persistent = "NoSuchGroup";
  EXPECT_EQ(*build("BUTTON on off").BStatus(), 2) << "no group: the record's state";
}

TEST_F(MCButtonTest, StateSetters) {
  MCButton& b = build("BUTTON on off");
  b.SetElementState(2, false);
  EXPECT_EQ(*b.BStatus(), 2);
  canvas.invalidated.clear();
  // Setting the state the button already has, without force, does nothing: no command and no
  // repaint. With force both happen although the state is the same.
  b.SetElementStateLoud(2, false);
  EXPECT_TRUE(master.commands.empty());
  EXPECT_TRUE(canvas.invalidated.empty());
  b.SetElementStateLoud(2, true);
  EXPECT_EQ(master.commands.size(), 1u);
  EXPECT_FALSE(canvas.invalidated.empty());
  // Changes the state without a command, so the count stays at the one from the forced call.
  b.PaintSilent(0);
  EXPECT_EQ(*b.BStatus(), 0);
  EXPECT_EQ(master.commands.size(), 1u);
  b.SetElementVisible(false);
  EXPECT_EQ(*b.BStatus(), 0) << "without \"invisible\" visibility is not the button's";
}

TEST_F(MCButtonTest, RadioMemberAlwaysEndsAPressActive) {
  RecordingGroup group;
  MCButton& b = build("BUTTON on off");
  // 3 is the member's number in the group and comes back as the first half of each report; the
  // second half tells loud from silent.
  b.SetRadioGroup(&group, 3);
  b.PushMe();  // passive with "on": the group is told loudly
  EXPECT_EQ(*b.BStatus(), 2);
  ASSERT_EQ(group.reports.size(), 1u);
  EXPECT_EQ(group.reports[0], std::make_pair(3, true));
  b.PushMe();  // active with "off": it stays active and the group is not told
  EXPECT_EQ(*b.BStatus(), 2);
  EXPECT_EQ(group.reports.size(), 1u);
  // Both presses sent their command, also the second one that left the state alone: the command
  // does not depend on a change.
  EXPECT_EQ(master.commands.size(), 2u);
  b.SetElementState(0, false);  // a silent set reports quietly
  ASSERT_EQ(group.reports.size(), 2u);
  EXPECT_EQ(group.reports[1], std::make_pair(3, false));
}

TEST_F(MCButtonTest, AnimatedActiveButtonIgnoresOtherSilentStates) {
  record.Phases = 4;
  MCButton& b = build("BUTTON on off animated rollover");
  EXPECT_EQ(*b.ActualPhase(), 1);
  b.PushMe();
  EXPECT_EQ(*b.BStatus(), 2);
  // While active, an animated button drops a silent change to passive rollover, so a late rollover
  // call cannot undo the press.
  b.SetElementState(1, true);
  EXPECT_EQ(*b.BStatus(), 2);
  // Passive is not taken directly either: the button goes to passive rollover and enters the fade
  // list, whose ticks run the phases back.
  b.SetElementState(0, true);  // release fade: the phases run back
  EXPECT_EQ(*b.BStatus(), 1);
  EXPECT_TRUE(fadeList.contains(5));
  b.PushMe();  // from passive rollover "on" makes it active again
  EXPECT_EQ(*b.BStatus(), 2);
  b.PushMe();  // "off": passive rollover with the last phase but one
  EXPECT_EQ(*b.BStatus(), 1);
  // With 4 phases the last but one is 3, so the way back has visibly begun at the press itself.
  EXPECT_EQ(*b.ActualPhase(), 3);
}

TEST_F(MCButtonTest, ContextMenusOpenAtTheElement) {
  struct ShownMenu : ElementControl {
    std::vector<plat::Point>* shown;
    explicit ShownMenu(std::vector<plat::Point>* s) : shown(s) {}
    void ShowContext(int32_t x, int32_t y) override { shown->push_back({x, y}); }
  };
  // Each menu made by the facade writes into this one list, so the order of its entries is the
  // order of showing.
  std::vector<plat::Point> shownAt;
  facade.MakeContextMenu = [&](const MCTransferbutton&, ElementControl*) {
    return std::make_unique<ShownMenu>(&shownAt);
  };
  MCTransferbutton menu;
  menu.buttonname = "MA_MENU";
  menu.Buttonsubtyp = "CONTEXTMENU";
  records.add("MA_MENU", menu);
  record.AddSpecial("CONTEXTMENU", "MA_MENU");
  record.AddSpecial("ContextStartX", "100");
  record.AddSpecial("ContextStartY", "50");
  record.AddSpecial("CONTEXTMENU1", "MA_MENU");
  record.AddSpecial("ContextStartX1", "7");
  record.AddSpecial("CONTEXTMENU3", "MA_MENU");  // no number 2: the list ends at 1
  // Scene, edges and specials must be in place before build: menu count and position are checked
  // right after it, before anything opens a menu.
  master.scenes["MAIN"] = 1;
  master.sceneLeft[1] = 200;
  master.sceneTop[1] = 30;
  master.centerX = 4;
  MCButton& b = build("BUTTON");
  EXPECT_EQ(b.numberedMenuCount(), 1u);
  // Scene edge plus start position: 200 + 100 across and 30 + 50 down.
  EXPECT_EQ(b.mainMenuPosition(), (plat::Point{300, 80}));
  // The third argument is 2 here, where the press tests pass 1; this kind of press opens the main
  // menu.
  b.MausDownCheck(15, 25, 2, 0);
  b.PopUpContextmenu(0);
  b.PopUpContextmenu(1);
  b.PopUpContextmenu(2);  // no such menu: nothing shown
  EXPECT_EQ(facade.MainMenuMode, 0);
  ASSERT_EQ(shownAt.size(), 3u);
  EXPECT_EQ(shownAt[0], (plat::Point{300, 80}));  // the click: background edge + position
  EXPECT_EQ(shownAt[1], (plat::Point{304, 80}));  // not the scene's edge a second time
  // The numbered menu adds scene edge and centre offset to its own start. ContextStartY1 is not
  // given and counts as -1, which gives y 29.
  EXPECT_EQ(shownAt[2], (plat::Point{7 + 200 + 4, -1 + 30}));
}

TEST_F(MCButtonTest, RightAnchoredButtonFollowsAResize) {
  record.left = 900;
  record.width = 100;
  record.ResizeAlignment = "right";
  MCButton& b = build("BUTTON");
  b.OrganizeResize(1500, 1000);
  // The right edge stays on the border: 1400 + 100 is the new width of 1500. The top keeps its 20.
  EXPECT_EQ(b.BLeft, 1400);
  EXPECT_EQ(b.BTop, 20);
}

TEST_F(MCButtonTest, TextGoesToThePicturesOfTheNamedState) {
  // The texts are set once, before the loop. The first case changes four of them and later cases
  // still expect "old", so a button must write to text of its own and not to the shared bitmaps.
  for (const char* name : {"pas", "act", "pasro", "actro", "inv"}) bitmaps.find(name)->text = "old";
  record.PassiveRollover = "pasro";
  record.ActiveRollover = "actro";
  record.Invisible = "inv";
  struct Case {
    // The states whose text changes. An empty name means all but invisible, and naming invisible
    // changes none.
    const char* state;
    std::vector<int32_t> changed;
  };
  for (const Case& c :
       {Case{"", {0, 1, 2, 3}}, Case{"ACTIVE", {2}}, Case{"passiverollover", {1}}, Case{"invisible", {}}}) {
    MCButton& b = build("BUTTON");
    b.SetText("new", "&HFF", c.state);
    for (int32_t s = 0; s <= 4; ++s) {
      const bool changed = std::find(c.changed.begin(), c.changed.end(), s) != c.changed.end();
      EXPECT_EQ(b.picture(s)->Text()->TText(), changed ? "new" : "old") << c.state << " state " << s;
      if (changed) {
        // The short colour text is padded to six digits on the way in.
        EXPECT_EQ(b.picture(s)->Text()->TColor, "&H0000FF");
      }
    }
  }
}

// A scene off the screen is painted whole when it is first shown: until then
// its buttons follow their state and draw nothing, text included.
TEST_F(MCButtonTest, OnACanvasThatDrawsLaterTheStateMovesAndNothingIsDrawn) {
  bitmaps.find("act")->text = "On";
  MCButton& b = build("BUTTON on off");
  // A full copy of the pixels, so that the comparison also notices text drawn outside the place
  // shown() reads.
  const plat::Surface before = canvas.surface;
  canvas.later = true;
  b.SetElementState(ElementState::Active, true);
  b.Paint();
  EXPECT_EQ(*b.BStatus(), ElementState::Active);
  EXPECT_TRUE(canvas.surface == before);
  EXPECT_TRUE(canvas.invalidated.empty());
  canvas.later = false;
  // The state set earlier was kept, so one Paint on a canvas that draws again catches up without
  // another setter.
  b.Paint();
  EXPECT_EQ(shown(), colourOf(ElementState::Active));
  EXPECT_FALSE(canvas.invalidated.empty());
}
