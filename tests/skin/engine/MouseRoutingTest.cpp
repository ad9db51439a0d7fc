/*
 * Sends mouse presses, releases and moves through the engine and checks which element gets them,
 * in what order, and how the master's hold, press, drag and fade lists change. Elements and scenes
 * are described before start, after which the tests read the shared log and the master's public
 * state. A press can leave an entry in a list that MainLoop then works on, until a release or
 * another press takes it out.
 */
#include "EngineFixture.h"

using namespace enginetest;

namespace {

class MouseRoutingTest : public EngineTest {};

// The rectangles share a left edge but are 30, 20 and 10 wide, so x alone picks the layer. At 5
// the point lies in all of them and LAST wins, at 15 only F and S remain and SECOND wins, at 25
// only F is left.
TEST_F(MouseRoutingTest, PressHitsLastLayerThenSecondThenFirst) {
  struct Case {
    const char* hitAt;  // which elements lie under the point
    int x;
    const char* expected;
  };
  // Three overlapping elements, one per layer; FIRST is first in creation order.
  addElement(skin, ElementDef("F", "button", "MAIN", "FIRST").at(plat::Rect{0, 0, 30, 10}));
  addElement(skin, ElementDef("S", "button", "MAIN", "SECOND").at(plat::Rect{0, 0, 20, 10}));
  addElement(skin, ElementDef("L", "button", "MAIN", "LAST").at(plat::Rect{0, 0, 10, 10}));
  // Covers the same area as L but names no layer. Although created later, it does not get the
  // press at x 5.
  addElement(skin, ElementDef("L2", "button", "MAIN", "").at(plat::Rect{0, 0, 10, 10}));
  start();
  const Case cases[] = {{"F S L L2", 5, "down L"}, {"F S", 15, "down S"}, {"F", 25, "down F"}};
  for (const auto& c : cases) {
    log.clear();
    press(c.x, 5);
    release(c.x, 5);
    // Ends the test on an empty log, because front on an empty container is undefined. Only the
    // first entry is compared, as the release may log more.
    ASSERT_FALSE(log.empty()) << c.hitAt;
    EXPECT_EQ(log.front(), c.expected) << c.hitAt;
  }
}

// TOP lies in the layer that is searched first and would win by position, but the press goes on to
// BELOW in the last layer searched, and TOP leaves no entry ahead of it.
TEST_F(MouseRoutingTest, ElementThatTakesNoPressesIsNeverAsked) {
  addElement(skin, ElementDef("TOP", "button", "MAIN", "LAST").at(plat::Rect{0, 0, 10, 10}).noPress());
  addElement(skin, ElementDef("BELOW", "button", "MAIN", "FIRST").at(plat::Rect{0, 0, 10, 10}));
  start();
  log.clear();
  press(5, 5);
  EXPECT_EQ(log.front(), "down BELOW");
}

TEST_F(MouseRoutingTest, PressRowsFillTheTickListsAndReleaseEmptiesThem) {
  addElement(skin, ElementDef("H", "button hold", "MAIN").at(plat::Rect{0, 0, 10, 10}).cmd("MA_Up", "1"));
  addElement(skin, ElementDef("P", "button press", "MAIN").at(plat::Rect{20, 0, 30, 10}));
  addElement(skin, ElementDef("HP", "button hold press", "MAIN").at(plat::Rect{40, 0, 50, 10}));
  addElement(skin, ElementDef("M", "drummatrix", "MAIN").at(plat::Rect{60, 0, 70, 10}));
  addElement(skin, ElementDef("W", "windowmover", "MAIN").at(plat::Rect{80, 0, 90, 10}));
  start();
  struct Case {
    int x;
    // A pointer to member lets one loop look at a different list of the master in each row.
    IndexList MCAppMaster2::*list;
    int32_t entry;
  };
  // Four rows expect the index of the pressed element. The window mover row expects 1, the number
  // of the scene it lies in, since that list holds scenes.
  const Case cases[] = {{5, &MCAppMaster2::HoldList, idx("H")},
                        {25, &MCAppMaster2::PressList, idx("P")},
                        {45, &MCAppMaster2::HoldList, idx("HP")},
                        {65, &MCAppMaster2::MatrixDragList, idx("M")},
                        {85, &MCAppMaster2::WindowDragList, 1}};
  for (const auto& c : cases) {
    press(c.x, 5);
    EXPECT_EQ((master.get()->*c.list).items(), std::vector<int32_t>{c.entry}) << c.x;
    EXPECT_TRUE(master->Busy);
    EXPECT_TRUE(master->QuicktipBlock);
    release(c.x, 5);
    EXPECT_TRUE((master.get()->*c.list).empty()) << c.x;
    EXPECT_FALSE(master->Busy);
    EXPECT_FALSE(master->QuicktipBlock);
  }
  EXPECT_FALSE(master->PressList.contains(idx("HP")));  // only the HOLD row applied
  // The x of the last press, on the window mover, is still there after its release.
  EXPECT_EQ(master->Drag.GrabX, 85);
}

// The command comes from the passes and not from the press: two MainLoop calls give two equal
// commands, each ending with the element's index as text. The release logs only the silent return
// to state 0 and no ordinary "up", and a further pass sends nothing more.
TEST_F(MouseRoutingTest, HeldHoldButtonRepeatsItsCommandEveryPassAndReturnsSilently) {
  addElement(skin, ElementDef("MA_Up", "button hold", "MAIN").at(plat::Rect{0, 0, 10, 10}).cmd("Up", "1"));
  start();
  press(5, 5);
  master->MainLoop();
  master->MainLoop();
  const ComCall repeat{"MCBefehl", {"Up", "1", "MA_Up", std::to_string(idx("MA_Up"))}};
  EXPECT_EQ(com.commands(), (std::vector<ComCall>{repeat, repeat}));
  log.clear();
  release(5, 5);
  EXPECT_EQ(log, (Log{"silent MA_Up 0"}));
  master->MainLoop();
  EXPECT_EQ(com.commands().size(), 2u);
}

TEST_F(MouseRoutingTest, ASecondScrollerPressEndsTheFirstDrag) {
  addElement(skin, ElementDef("S1", "PopupScroller", "MAIN").at(plat::Rect{0, 0, 10, 10}));
  addElement(skin, ElementDef("S2", "scroller", "MAIN").at(plat::Rect{20, 0, 30, 10}));
  start();
  // The switches keep the effects apart: S1 has a pop-up to close when its drag ends, and only S2
  // takes the wheel, so the first press leaves MouseWheelElement at 0.
  el("S1")->popup = true;
  el("S2")->wheel = true;
  press(5, 5);
  EXPECT_EQ(master->ScrollDragList.items(), std::vector<int32_t>{idx("S1")});
  EXPECT_EQ(master->InterfaceObject.MouseWheelElement, 0);
  log.clear();
  // No release comes before this press, so S1 is still in the drag list when S2 is hit.
  press(25, 5);
  // The new scroller does its own press first; then the old drag ends.
  EXPECT_EQ(log, (Log{"down S2", "popdown S1", "up S1 0,0"}));
  EXPECT_EQ(master->ScrollDragList.items(), std::vector<int32_t>{idx("S2")});
  EXPECT_EQ(master->InterfaceObject.MouseWheelElement, idx("S2"));
}

TEST_F(MouseRoutingTest, ReleaseOverADraggedTurntableGivesThePointThenZero) {
  addElement(skin, ElementDef("T", "TURNTABLE", "MAIN").at(plat::Rect{0, 0, 10, 10}));
  start();
  press(5, 5);
  log.clear();
  release(7, 8);
  // The first entry is the release at its point, the second the end of the drag with 0,0, the same
  // values S1 gets when its drag is ended by another press.
  EXPECT_EQ(log, (Log{"up T 7,8", "up T 0,0"}));
}

TEST_F(MouseRoutingTest, LockedSurfaceSwallowsPressesButReleasesRun) {
  addElement(skin, ElementDef("B", "button hold", "MAIN").at(plat::Rect{0, 0, 10, 10}));
  start();
  // Any value but 0 will do; without it the 0 expected after the press would prove nothing.
  master->InterfaceObject.MouseWheelElement = 7;
  master->SurfaceLocked = true;
  log.clear();
  press(5, 5);
  // The element hears nothing, yet the press still sets the quicktip block and drops the wheel
  // element. The release then has to run to lift that block.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(master->QuicktipBlock);
  EXPECT_EQ(master->InterfaceObject.MouseWheelElement, 0);
  release(5, 5);
  EXPECT_FALSE(master->QuicktipBlock);
}

TEST_F(MouseRoutingTest, AnimatedButtonJoinsTheFadeListOnlyInRolloverState) {
  addElement(skin, ElementDef("A", "button animated rollover", "MAIN").at(plat::Rect{0, 0, 10, 10}));
  start();
  // The same press is tried in state 2 and then in state 1, and only the second adds an entry. The
  // release between them keeps the button from still being held at the second press.
  el("A")->state = 2;
  press(5, 5);
  release(5, 5);
  EXPECT_TRUE(master->FadeList.empty());
  el("A")->state = 1;
  press(5, 5);
  EXPECT_TRUE(master->FadeList.contains(idx("A")));
  EXPECT_EQ(el("A")->BFadestarttime, static_cast<int32_t>(plat::clock::now()));
}

TEST_F(MouseRoutingTest, HoverStartsRolloverAndKeepsOnlyLastLayerElements) {
  addElement(skin, ElementDef("L", "button rollover", "MAIN", "LAST").at(plat::Rect{0, 0, 10, 10}));
  addElement(skin, ElementDef("S", "button rollover nofade", "MAIN", "SECOND").at(plat::Rect{20, 0, 30, 10}));
  start();
  master->MausMove(0, 0, 5, 5, "MAIN", 1);
  EXPECT_EQ(master->Mouse.HoverElement, idx("L"));
  EXPECT_TRUE(master->FadeList.contains(idx("L")));
  EXPECT_TRUE(logged("fade L"));
  master->MausMove(0, 0, 25, 5, "MAIN", 1);
  EXPECT_EQ(master->Mouse.HoverElement, idx("S"));
  // A second-layer element is searched again on the next move; in the fade
  // list already and in rollover state, a nofade element only restarts its time.
  el("S")->state = 1;
  log.clear();
  // Moves the clock so that a restarted fade time differs from the one set by the earlier move.
  advance(10);
  master->MausMove(0, 0, 26, 5, "MAIN", 1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(el("S")->BFadestarttime, static_cast<int32_t>(plat::clock::now()));
  // No hover changes while a button is held.
  master->Busy = true;
  // This point lies over L, where the first move set the hover element, so only Busy keeps it at
  // S.
  master->MausMove(0, 0, 5, 5, "MAIN", 1);
  EXPECT_EQ(master->Mouse.HoverElement, idx("S"));
}

// Scene 1 covers 0 to 800 by 0 to 600, and scene 2, added to the batch after it, 100 to 300 by 100
// to 200. The point (150, 150) lies in both and gives 2, (50, 50) gives 1, and (900, 50) lies in
// neither and gives 0.
TEST_F(MouseRoutingTest, HitSceneWalksTheBatchFromTheTopAndUsesTheCursorForNegativePoints) {
  skin.scenes.push_back(sceneRecord("DIALOGBOX", plat::Rect::fromSize(0, 0, 200, 100), {{"PARENT", "FALSE"}}));
  start();
  master->sceneWindow(1)->Place(0, 0, 800, 600, false);
  master->sceneWindow(2)->Place(100, 100, 200, 100, false);
  for (int s : {1, 2}) master->sceneWindow(s)->UpdateRect();
  master->sceneBatch.add(1);
  master->sceneBatch.add(2);
  EXPECT_EQ(master->GetHitScene(150, 150), 2);
  EXPECT_EQ(master->GetHitScene(50, 50), 1);
  EXPECT_EQ(master->GetHitScene(900, 50), 0);
  plat::gui::ws().setCursorPos({150, 150});
  // One negative coordinate is enough to take the whole point from the cursor. Replacing x alone
  // would test (150, 5) and give 1.
  EXPECT_EQ(master->GetHitScene(-1, 5), 2);
}

}  // namespace
