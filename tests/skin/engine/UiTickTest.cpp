/*
 * Runs the engine's tick one MainLoop call at a time and checks how its work lists drain and which
 * commands and log entries come out. The tests add elements, call start(), and only then look them
 * up by name. They put element indexes straight into lists such as PushList or FadeList, or set
 * fields of InterfaceObject, and steer the clock, the cursor and the left button themselves. A
 * state change therefore shows only after the next MainLoop, or after the fixture's release().
 */
#include "EngineFixture.h"

using namespace enginetest;

namespace {

class UiTickTest : public EngineTest {
 protected:
  void leftButton(bool down) { plat::gui::ws().injectMouseButton(plat::gui::button::Left, down); }
};

TEST_F(UiTickTest, PushedButtonSpringsBackOnTheFirstTickAfter250Ms) {
  addElement(skin, ElementDef("B", "button push"));
  start();
  const uint32_t t = plat::clock::now();
  // The press is taken as happening now; the times in the steps below count from this moment.
  el("B")->pushStart = static_cast<int32_t>(t);
  master->AddToPushColl(idx("B"));
  // A second add of the same index must leave a single entry.
  master->AddToPushColl(idx("B"));
  EXPECT_EQ(master->PushList.size(), 1u);
  struct Step {
    uint32_t at;
    bool leftDown;
    bool stillPushed;
  };
  // At 250 the limit is not yet passed. At 251 it is, but the held left button keeps the push in
  // the list. At 400 the button is up and the push goes.
  const Step steps[] = {{100, false, true}, {250, false, true}, {251, true, true}, {400, false, false}};
  for (const auto& s : steps) {
    // advance() takes a span, so the current reading is subtracted from the wanted time. The
    // values are unsigned, so the steps must be in rising order.
    advance(t + s.at - plat::clock::now());
    leftButton(s.leftDown);
    master->MainLoop();
    EXPECT_EQ(master->PushList.contains(idx("B")), s.stillPushed) << s.at;
  }
  EXPECT_TRUE(logged("silent B 0"));
}

TEST_F(UiTickTest, ReleaseSetsOnlyPushesOlderThan250MsBack) {
  addElement(skin, ElementDef("B", "button push"));
  start();
  el("B")->pushStart = static_cast<int32_t>(plat::clock::now());
  master->AddToPushColl(idx("B"));
  advance(100);
  // The push is 100 ms old at this release and stays; at the next one it is 300 ms old and goes.
  release(500, 500);
  EXPECT_TRUE(master->PushList.contains(idx("B")));
  advance(200);
  release(500, 500);
  EXPECT_FALSE(master->PushList.contains(idx("B")));
}

TEST_F(UiTickTest, WheelNotchesMoveTheWheelScrollerAndSendItsCommand) {
  addElement(skin, ElementDef("MX_Vol", "scroller").cmd("Vol", "v"));
  start();
  auto* s = el("MX_Vol");
  s->scrollerValue = 500;
  s->jump = 30;
  struct Case {
    int notches;
    double jump;
    const char* value;
  };
  auto& io = master->InterfaceObject;
  io.MouseWheelElement = idx("MX_Vol");
  io.MouseWheelValue = 1;
  // This flag makes the tick look at the wheel. One notch at jump 30 adds 30 / 3 = 10, and the
  // tick then clears both flag and count, so a notch works once.
  io.SendMouseWheelEvent = true;
  master->MainLoop();
  EXPECT_EQ(s->scrollerValue, 510);
  // The command carries the two words given to cmd(), then the element's name, its index as text
  // and the new value as text.
  EXPECT_EQ(com.commands().back(), (ComCall{"MCBefehl", {"Vol", "v", "MX_Vol", std::to_string(idx("MX_Vol")), "510"}}));
  EXPECT_FALSE(io.SendMouseWheelEvent);
  EXPECT_EQ(io.MouseWheelValue, 0);

  s->scrollerValue = 500;
  s->jump = 1.5;
  io.MouseWheelValue = 2;
  io.SendMouseWheelEvent = true;
  master->MainLoop();
  EXPECT_EQ(s->scrollerValue, 501);

  // Notches without a wheel element are dropped.
  io.MouseWheelElement = 0;
  io.MouseWheelValue = 3;
  io.SendMouseWheelEvent = true;
  // Counted beforehand, since the earlier notches have already sent commands.
  const auto sent = com.commands().size();
  master->MainLoop();
  EXPECT_EQ(com.commands().size(), sent);
  EXPECT_EQ(io.MouseWheelValue, 0);

  // On a locked surface the notches are thrown away.
  io.MouseWheelElement = idx("MX_Vol");
  io.MouseWheelValue = 4;
  io.SendMouseWheelEvent = true;
  master->SurfaceLocked = true;
  master->MainLoop();
  EXPECT_EQ(io.MouseWheelValue, 0);
  // Still 501 from the step before; four notches at jump 1.5 would have made it 503.
  EXPECT_EQ(s->scrollerValue, 501);
}

TEST_F(UiTickTest, MouseLockIsReleasedOnceTheCursorLeavesItsRectangle) {
  start();
  master->UniversalBefehl("UB_LockMousePos", {400, 300, 50, 50});
  ASSERT_TRUE(master->MouseLock);
  const ComCall off{"MCBefehl", {"UB_MausPosLockOff", "", "", "0"}};
  struct Step {
    plat::Point cursor;
    bool locked;
  };
  // 451 is one pixel past 400 + 50. The third step stays outside, to show that later ticks do not
  // send the command again.
  for (const Step& s : {Step{{450, 350}, true}, Step{{451, 300}, false}, Step{{600, 600}, false}}) {
    plat::gui::ws().setCursorPos(s.cursor);
    master->MainLoop();
    EXPECT_EQ(master->MouseLock, s.locked) << s.cursor.x;
  }
  EXPECT_EQ(std::count(com.calls.begin(), com.calls.end(), off), 1);
}

TEST_F(UiTickTest, FadesAndAnimationsRunOutAndAnimationsHandOverToAFade) {
  addElement(skin, ElementDef("F", "button rollover"));
  addElement(skin, ElementDef("A", "button rollover animated"));
  addElement(skin, ElementDef("G", "button rollover animated"));
  start();
  master->FadeList.add(idx("F"));
  master->AnimList.add(idx("A"));
  master->AnimList.add(idx("G"));
  // Lets F's fade end at the next tick that handles it.
  el("F")->fadeGoesOn = false;
  el("F")->animationActive = true;
  el("A")->animationActive = true;   // its animation had begun to run
  el("G")->animationActive = false;  // given up during its dead time
  master->AnimationsOff = true;
  master->MainLoop();
  EXPECT_TRUE(master->FadeList.contains(idx("F")));  // untouched while animations are off
  master->AnimationsOff = false;
  // One tick does it all: F leaves the fade list, and both animations end. Only A, whose
  // animationActive was set, moves on to the fade list, with its fade starting at the current
  // time.
  master->MainLoop();
  EXPECT_FALSE(master->FadeList.contains(idx("F")));
  EXPECT_FALSE(el("F")->animationActive);
  EXPECT_TRUE(master->AnimList.empty());
  EXPECT_TRUE(master->FadeList.contains(idx("A")));
  EXPECT_FALSE(master->FadeList.contains(idx("G")));
  EXPECT_EQ(el("A")->BFadestarttime, static_cast<int32_t>(plat::clock::now()));
}

TEST_F(UiTickTest, SurplusComboListsCloseOldestFirstWithoutEvents) {
  addElement(skin, ElementDef("A", "COMBOBOX"));
  addElement(skin, ElementDef("B", "COMBOBOX"));
  addElement(skin, ElementDef("C", "COMBOBOX"));
  start();
  master->MainLoop();  // the cursor's first reading
  // The order of adding decides: C came last and is the one that stays open.
  for (const char* n : {"A", "B", "C"}) master->OpenComboLists.add(idx(n));
  log.clear();
  master->MainLoop();
  EXPECT_EQ(log, (Log{"CloseList A", "CloseList B"}));
  EXPECT_EQ(master->OpenComboLists.items(), std::vector<int32_t>{idx("C")});
}

TEST_F(UiTickTest, AComboListThatDoesNotCloseItselfCannotHoldTheTick) {
  addElement(skin, ElementDef("A", "COMBOBOX"));
  addElement(skin, ElementDef("B", "COMBOBOX"));
  start();
  // A does not take itself out of the list when closed, so the tick has to remove it.
  el("A")->closesItself = false;
  master->OpenComboLists.add(idx("A"));
  master->OpenComboLists.add(idx("B"));
  master->MainLoop();  // would loop for ever on A
  EXPECT_EQ(master->OpenComboLists.items(), std::vector<int32_t>{idx("B")});
}

TEST_F(UiTickTest, ScrollerDragFollowsTheCursorUntilTheButtonsAreUp) {
  addElement(skin, ElementDef("S", "PopupScroller"));
  start();
  // The scene's place gives the logged drag position: cursor 130,70 less origin 100,50 is 30,20.
  master->sceneWindow(1)->Place(100, 50, 800, 600, false);
  master->sceneWindow(1)->UpdateRect();
  el("S")->popup = true;
  master->ScrollDragList.add(idx("S"));
  leftButton(true);
  plat::gui::ws().setCursorPos({130, 70});
  log.clear();
  master->MainLoop();
  EXPECT_TRUE(logged("scroll S 30,20"));
  leftButton(false);
  log.clear();
  master->MainLoop();
  // The end of the drag closes the popup before it sends the up event, and only then is the list
  // expected empty.
  EXPECT_EQ(log, (Log{"popdown S", "up S 0,0"}));
  EXPECT_TRUE(master->ScrollDragList.empty());
}

TEST_F(UiTickTest, LockedSurfaceStillFadesAtTheOriginAndRunsTheOtherLists) {
  addElement(skin, ElementDef("F", "button rollover"));
  addElement(skin, ElementDef("H", "button hold").cmd("Up"));
  start();
  master->UniversalBefehl("UB_LockSurface", {});
  EXPECT_TRUE(master->SurfaceLocked);
  master->FadeList.add(idx("F"));
  master->HoldList.add(idx("H"));
  el("F")->fadeGoesOn = false;
  master->MainLoop();
  EXPECT_TRUE(master->FadeList.empty());
  // The one command comes from H in the hold list; locking the surface sends none of its own.
  EXPECT_EQ(com.commands().size(), 1u);
  master->UniversalBefehl("UB_UnlockSurface", {});
  EXPECT_FALSE(master->SurfaceLocked);
  EXPECT_FALSE(master->Busy);
}

TEST_F(UiTickTest, CursorOverAShownSceneDrivesTheHover) {
  addElement(skin, ElementDef("B", "button rollover").at(plat::Rect{10, 10, 50, 30}));
  start();
  showMain();
  // The cursor is set in screen coordinates, so the scene's client origin is converted first.
  // 20,20 from there falls inside B.
  const plat::Point origin = plat::gui::ws().clientToScreen(master->sceneWindow(1)->hWnd(), {0, 0});
  plat::gui::ws().setCursorPos({origin.x + 20, origin.y + 20});
  master->MainLoop();
  EXPECT_EQ(master->Mouse.HoverScene, 1);
  EXPECT_EQ(master->Mouse.HoverElement, idx("B"));
  EXPECT_EQ(master->Mouse.ScenePos, (plat::Point{20, 20}));
  // Off every scene: the hover scene is gone and the hovered element with it.
  plat::gui::ws().setCursorPos({origin.x + 900, origin.y + 700});
  master->MainLoop();
  EXPECT_EQ(master->Mouse.HoverScene, 0);
  EXPECT_EQ(master->Mouse.HoverElement, 0);
}

}  // namespace
