// The scene window: press, release, key and drop routing with its gates and
// its block, shortcut matching, the raised free-moveable scene, the stored
// rectangle and the shaped elements' child windows.
#include "SceneWindowFixture.h"

using namespace enginetest;
using namespace scenetest;

namespace {

// The skin holds two elements on MAIN, B over 10 to 29 and C over 100 to 119 in both directions,
// and a second scene, POOL, at (500, 100). They are added before startScenes so that the engine
// starts with them; window 1 is then MAIN and window 2 is POOL. What reaches the engine or an
// element is read from `log`, what goes out to the communication object from `reports`.
class SceneWindowRouting : public SceneWindowTest {
 protected:
  void SetUp() override {
    SceneWindowTest::SetUp();
    skin.scenes.push_back(sceneRecord("POOL", plat::Rect::fromSize(500, 100, 200, 300), {{"FREEMOVEABLE", "true"}}));
    addElement(skin, ElementDef("B", "BUTTON", "MAIN", "LAST").at(plat::Rect::fromSize(10, 10, 20, 20)));
    addElement(skin, ElementDef("C", "BUTTON", "MAIN", "LAST").at(plat::Rect::fromSize(100, 100, 20, 20)));
    startScenes();
    w = window(1);
    // window() answers null when the scene's window is not an MCSceneWindow; a fatal failure here
    // keeps the test body from running on a null `w`.
    ASSERT_NE(w, nullptr);
  }
  MCSceneWindow* w = nullptr;
};

TEST_F(SceneWindowRouting, APressReachesTheEngineAndIsReportedOnlyWhileReportsAreOn) {
  // Reports are still off: the press gets through to element B, but none of the three mouse calls
  // is reported.
  w->MouseDown(1, 0, 15, 15);
  w->MouseUp(1, 0, 15, 15);
  w->MouseMove(0, 0, 16, 16);
  EXPECT_TRUE(logged("down B"));
  EXPECT_TRUE(reports.members().empty());

  w->ActivateEvents();
  w->MouseDown(1, 2, 15, 15);
  w->MouseMove(1, 2, 16, 17);
  w->MouseUp(1, 2, 15, 15);
  // Arguments run button, shift, x, y, scene name, scene index, as ReportingCom::note writes them.
  EXPECT_EQ(reports.calls, (std::vector<ComCall>{{"mausDown", {"1", "2", "15", "15", "MAIN", "1"}},
                                                 {"MausMove", {"1", "2", "16", "17", "MAIN", "1"}},
                                                 {"MausUp", {"1", "2", "15", "15", "MAIN", "1"}}}));
}

TEST_F(SceneWindowRouting, ABlockedWindowPassesOnlyMouseMovesOn) {
  // All three report switches are on, so that any silence below comes from the block and not from
  // a switch.
  w->ActivateEvents();
  w->ActivateDragEvents();
  w->ActivateUniversalEvents();
  w->ichDarfNichtSenden = true;
  // Emptied so that the later check for an empty log covers the blocked calls alone.
  log.clear();
  w->MouseDown(1, 0, 15, 15);
  w->MouseUp(1, 0, 15, 15);
  w->KeyDown(65, 0);
  w->KeyUp(65, 0);
  auto data = std::make_shared<skin::DropData>();
  int32_t effect = 1;
  w->OLEDragDrop(data, effect, 1, 0, 15, 15);
  w->Universalereignis("SliderChanged", {skin::Variant(3)});
  w->MouseMove(0, 0, 20, 20);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(reports.members(), (std::vector<std::string>{"MausMove"}));

  // The same calls now get through. The reports were not cleared, so the MausMove from the blocked
  // part still heads the list.
  w->ichDarfNichtSenden = false;
  w->KeyUp(65, 0);
  w->OLEDragDrop(data, effect, 1, 0, 15, 15);
  w->Universalereignis("SliderChanged", {skin::Variant(3), skin::Variant(), skin::Variant(9)});
  EXPECT_EQ(reports.members(),
            (std::vector<std::string>{"MausMove", "KeyUpEvent", "OLEDragDropEvent", "Universalereignis"}));
  // Values after the first one left out go as left out.
  EXPECT_EQ(reports.calls.back().args, (std::vector<std::string>{"SliderChanged", "3"}));
}

TEST_F(SceneWindowRouting, DropsAndUniversalEventsWaitForTheirSwitches) {
  auto data = std::make_shared<skin::DropData>();
  // ReportingCom adds the first file of a drop as a seventh argument, which shows that the data
  // itself arrived.
  data->files.push_back("C:\\a.wav");
  int32_t effect = 1;
  w->OLEDragDrop(data, effect, 1, 0, 5, 6);
  w->Universalereignis("LostFocus", {skin::Variant(4)});
  EXPECT_TRUE(reports.calls.empty());
  w->ActivateDragEvents();
  EXPECT_TRUE(w->DoYouSendDragEvents());
  w->OLEDragDrop(data, effect, 1, 0, 5, 6);
  w->ActivateUniversalEvents();
  w->Universalereignis("LostFocus", {skin::Variant(4)});
  EXPECT_EQ(reports.calls, (std::vector<ComCall>{{"OLEDragDropEvent", {"1", "0", "5", "6", "MAIN", "1", "C:\\a.wav"}},
                                                 {"Universalereignis", {"LostFocus", "4"}}}));
  // Switched off again, both calls leave the count at the two reports already made.
  w->DeActivateDragEvents();
  w->DeActivateUniversalEvents();
  w->OLEDragDrop(data, effect, 1, 0, 5, 6);
  w->Universalereignis("LostFocus", {skin::Variant(4)});
  EXPECT_EQ(reports.calls.size(), 2u);
}

TEST_F(SceneWindowRouting, ShortcutTargetsMatchKeyShiftAndTheElementsInnerArea) {
  // For button 1 the position must lie inside B without its left and top lines: 10 < x < 30 and 10
  // < y < 30. So (29, 29) fires, while x = 10 and x = 30 do not.
  w->AddShortcutTarget(idx("B"), "PUSH", 1, 0);
  w->AddShortcutTarget(idx("B"), "ANYSHIFT", 65, -1);
  // Same key and shift as ANYSHIFT but registered after it. Key 65 fires ANYSHIFT alone in the
  // cases below, so the first match ends the search.
  w->AddShortcutTarget(idx("B"), "SECOND", 65, -1);
  w->AddShortcutTarget(idx("C"), "MIDDLE", 4, 0);
  w->AddShortcutTarget(idx("C"), "CTRL-F", 70, 2);
  ASSERT_TRUE(w->SendShortcuts);
  struct Case {
    int32_t key, shift;
    float x, y;
    const char* fired;  // the log line, or "" for none
  } cases[] = {
      {1, 0, 15, 15, "shortcut B PUSH"},
      {1, 0, 10, 15, ""},  // the element's left line
      {1, 0, 15, 10, ""},  // its top line
      {1, 0, 30, 15, ""},  // the first pixel past its right edge
      {1, 0, 15, 30, ""},
      {1, 0, 29, 29, "shortcut B PUSH"},
      {1, 1, 15, 15, ""},                      // another shift state
      {65, 0, -1, -1, "shortcut B ANYSHIFT"},  // -1 takes every shift state
      {65, 7, -1, -1, "shortcut B ANYSHIFT"},
      {4, 0, 500, 400, "shortcut C MIDDLE"},  // the middle button needs no position
      {70, 2, -1, -1, "shortcut C CTRL-F"},
      {70, 0, -1, -1, ""},
  };
  for (const Case& c : cases) {
    log.clear();
    // An answer without a value becomes -1, which equals neither expected result, so it fails the
    // case instead of passing as "nothing fired".
    const int32_t result = w->CheckShortcuts(c.key, c.shift, c.x, c.y).value_or(-1);
    const std::string fired = c.fired;
    EXPECT_EQ(result, fired.empty() ? 0 : 1) << c.key << " " << c.shift << " " << c.x << "," << c.y;
    // Compares the whole log, so a second target fired by the same key would fail the case too.
    EXPECT_EQ(log, fired.empty() ? Log{} : Log{fired}) << c.key << " " << c.shift << " " << c.x << "," << c.y;
  }
}

TEST_F(SceneWindowRouting, AFiredShortcutStopsThePressOrKey) {
  w->ActivateEvents();
  w->AddShortcutTarget(idx("B"), "PUSH", 1, 0);
  w->AddShortcutTarget(idx("B"), "KEY", 65, 0);
  // The shortcut takes the press: no "down B" follows in the log, and no mausDown turns up in the
  // reports compared below.
  w->MouseDown(1, 0, 15, 15);
  EXPECT_EQ(log, Log{"shortcut B PUSH"});
  // Key 65 down fires its target and goes unreported. Key 66 has no target and is reported, and so
  // is the release of 65, since releases are not matched against targets.
  w->KeyDown(65, 0);
  w->KeyDown(66, 0);
  w->KeyUp(65, 0);
  EXPECT_EQ(reports.calls, (std::vector<ComCall>{{"KeyDownEvent", {"66", "0"}}, {"KeyUpEvent", {"65", "0"}}}));

  // With the targets switched off the press goes to the engine.
  log.clear();
  // The targets stay registered; only their matching is switched off.
  w->SendShortcutsToElements(false);
  w->MouseDown(1, 0, 15, 15);
  EXPECT_EQ(log, Log{"down B"});
}

TEST_F(SceneWindowRouting, ABlockedWindowMatchesNothingButStillRegisters) {
  w->ichDarfNichtSenden = true;
  w->AddShortcutTarget(idx("B"), "KEY", 65, 0);
  EXPECT_TRUE(w->SendShortcuts);
  // Under the block this call changes nothing: the flag stays set.
  w->SendShortcutsToElements(false);
  EXPECT_TRUE(w->SendShortcuts);
  EXPECT_EQ(w->CheckShortcuts(65, 0).value_or(-1), 0);
  EXPECT_TRUE(log.empty());
  w->ichDarfNichtSenden = false;
  // The target added during the block matches as soon as the block is lifted, so neither the
  // registration nor the flag was lost.
  EXPECT_EQ(w->CheckShortcuts(65, 0).value_or(-1), 1);
}

TEST_F(SceneWindowRouting, APressRaisesAFreeMoveableSceneAndMakesItTopmostForTheHitTest) {
  MCSceneWindow* pool = window(2);
  ASSERT_TRUE(pool->freeMoveable);
  auto& ws = plat::gui::ws();
  // The last child of the desktop is the topmost window.
  const auto top = [&] { return ws.children(0).back(); };

  // Without an entry in the hit order it gets none.
  pool->MouseDown(1, 0, 5, 5);
  EXPECT_EQ(top(), plat::gui::Hwnd(pool->hWnd()));
  EXPECT_FALSE(master->sceneBatch.contains(2));

  // The last entry of the hit order counts as topmost. POOL starts first, below MAIN, and the
  // press must move it to the end: {2, 1} becomes {1, 2}.
  master->sceneBatch.clear();
  master->sceneBatch.add(2);
  master->sceneBatch.add(1);
  // Puts MAIN above POOL again; otherwise POOL would still be on top from the first press and the
  // check would prove nothing.
  ws.bringToTop(plat::gui::Hwnd(w->hWnd()));
  pool->ichDarfNichtSenden = true;  // raised all the same
  pool->MouseDown(1, 0, 5, 5);
  EXPECT_EQ(top(), plat::gui::Hwnd(pool->hWnd()));
  EXPECT_EQ(master->sceneBatch.items(), (std::vector<int32_t>{1, 2}));
}

TEST_F(SceneWindowRouting, CheckRectCountsTheRightAndBottomLinesAsInside) {
  MCSceneWindow* pool = window(2);
  // Never measured: it measures first.
  EXPECT_TRUE(pool->CheckRect(600, 200));
  // Filled in by the measuring that CheckRect has just done.
  EXPECT_EQ(pool->GetMyLeft(), 500);
  EXPECT_EQ(pool->GetMyWidth(), 200);
  EXPECT_EQ(pool->GetMyHeight(), 300);
  // POOL spans 500 to 700 by 100 to 400. Inside means 500 < x <= 700 and 100 < y <= 400: the left
  // and top lines are out, 700 and 400 still in, 701 out. The shortcut areas differ, as they leave
  // out the right and bottom lines too.
  EXPECT_FALSE(pool->CheckRect(500, 200));
  EXPECT_FALSE(pool->CheckRect(600, 100));
  EXPECT_TRUE(pool->CheckRect(700, 200));
  EXPECT_TRUE(pool->CheckRect(600, 400));
  EXPECT_FALSE(pool->CheckRect(701, 200));
}

TEST_F(SceneWindowRouting, AnAlwaysOnTopFreeSceneGoesBackOnTopWhenDeactivated) {
  MCSceneWindow* pool = window(2);
  auto& ws = plat::gui::ws();
  ws.bringToTop(plat::gui::Hwnd(w->hWnd()));
  // POOL is freeMoveable, but that alone does not bring it back: it stays below MAIN until Free
  // and alwaysOnTop are set.
  pool->Deactivate();
  EXPECT_NE(ws.children(0).back(), plat::gui::Hwnd(pool->hWnd()));
  pool->Free = true;
  pool->alwaysOnTop = true;
  pool->Deactivate();
  EXPECT_EQ(ws.children(0).back(), plat::gui::Hwnd(pool->hWnd()));
}

// ---- shaped elements

class ShapedElement : public ElementControl {
 public:
  // True sends a press on the box to the scene, false to the element itself; empty gives no
  // answer.
  std::optional<bool> transparent;
  // Handed over by CreateShapeBox and not owned here: the window destroys its boxes in UnloadAll.
  ElementCanvas* box = nullptr;
  Log received;
  std::optional<bool> clickTransparent() override { return transparent; }
  void SetShapeBox(ElementCanvas* sbox) override { box = sbox; }
  // The index by which the window finds the engine element that a press on the box belongs to.
  int32_t GetDBIndex() override { return index; }
  // Records the command's name and how many values came with it, as in "OLEDragDrop 2".
  skin::Variant UniversalObjectBefehl(const std::string& name, const skin::VariantList& values) override {
    received.push_back(name + " " + std::to_string(values.size()));
    return skin::Variant::empty();
  }
  int32_t index = 0;
};

TEST_F(SceneWindowRouting, AShapeBoxIsPlacedOverItsElementAndHandedToIt) {
  ShapedElement shaped;
  shaped.BLeft = 40;
  shaped.BTop = 50;
  shaped.BWidth = 30;
  shaped.BHeight = 20;
  // The result is the box's number, counted from 1. A second call for the same element makes
  // another box, and the element then holds the newer one.
  EXPECT_EQ(w->CreateShapeBox(&shaped), 1);
  EXPECT_EQ(w->CreateShapeBox(&shaped), 2);
  ASSERT_NE(shaped.box, nullptr);
  auto& ws = plat::gui::ws();
  const plat::gui::Hwnd box = w->shapeBoxWindow(2);
  EXPECT_EQ(plat::gui::Hwnd(shaped.box->hWnd()), box);
  EXPECT_EQ(ws.parent(box), plat::gui::Hwnd(w->hWnd()));
  EXPECT_EQ(ws.placement(box), plat::Rect::fromSize(40, 50, 30, 20));
  EXPECT_FALSE(ws.isVisible(box));

  // Takes down the shape boxes only; the scene window itself lives on.
  w->UnloadAll();
  EXPECT_EQ(w->shapeBoxCount(), 0);
  EXPECT_FALSE(ws.isWindow(box));
  EXPECT_TRUE(ws.isWindow(plat::gui::Hwnd(w->hWnd())));
}

TEST_F(SceneWindowRouting, APressOnAShapeBoxGoesToTheSceneOrToItsElement) {
  // C takes its own window's presses; its shape box lies at (100, 100).
  ShapedElement transparent;
  // This box lies exactly over B, so a press at (5, 5) in the box is (15, 15) in the scene and
  // hits B.
  transparent.BLeft = 10;
  transparent.BTop = 10;
  transparent.BWidth = 20;
  transparent.BHeight = 20;
  transparent.transparent = true;
  ShapedElement own;
  own.BLeft = 100;
  own.BTop = 100;
  own.BWidth = 20;
  own.BHeight = 20;
  own.transparent = false;
  // Ties the box to C, so that its press arrives as "down C".
  own.index = idx("C");
  const int32_t t = w->CreateShapeBox(&transparent);
  const int32_t o = w->CreateShapeBox(&own);
  w->ActivateEvents();

  // Click-transparent: the scene's own press routing at the scene position.
  w->ShapeBoxMouseDown(t, 1, 0, 5, 5);
  EXPECT_TRUE(logged("down B"));
  EXPECT_EQ(reports.calls.front(), (ComCall{"mausDown", {"1", "0", "15", "15", "MAIN", "1"}}));

  // Its own element: the element's press on its own window, no report.
  el("C")->BSubTyp = "BUTTON shaped";
  // Clears what the click-transparent press left, so that the empty reports below speak for this
  // press alone.
  reports.calls.clear();
  log.clear();
  w->ShapeBoxMouseDown(o, 1, 0, 5, 5);
  EXPECT_EQ(log, Log{"down C"});
  EXPECT_TRUE(reports.calls.empty());

  // Blocked: nothing reaches the element.
  log.clear();
  w->ichDarfNichtSenden = true;
  w->ShapeBoxMouseDown(o, 1, 0, 5, 5);
  w->ShapeBoxOLEDragDrop(o, {skin::Variant("x")});
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(own.received.empty());
  w->ichDarfNichtSenden = false;
  // Only this drop is received: had the blocked one got through, "OLEDragDrop 1" would stand
  // before it.
  w->ShapeBoxOLEDragDrop(o, {skin::Variant("x"), skin::Variant(1)});
  EXPECT_EQ(own.received, Log{"OLEDragDrop 2"});
}

}  // namespace
