// A pop-up scroller: its own window over the scroller's rectangle, opened at
// a place or under the cursor, its presses mapped to scene coordinates.
#include "skin/elements/MCScroller.h"
#include "support/kit/elements/ElementWorld.h"

#include <gtest/gtest.h>

namespace {

class PopUpTest : public ::testing::Test, protected testsupport::ElementWorld<> {
 protected:
  PopUpTest() : ElementWorld({.scene = {40, 30, 440, 330}}) {}
  void SetUp() override {
    master.scenes["MIXER"] = 2;
    master.sceneLeft[2] = 40;
    master.sceneTop[2] = 30;
    record = testsupport::elementRecord({.name = "MX_POP",
                                         .subtype = "popupscroller",
                                         .scene = "MIXER",
                                         .place = plat::Rect::fromSize(100, 50, 20, 120)});
    record.Pointerheight = 20;
    record.orientation = "vertical";
    record.StartWert = 500;
    scroller.CreateElement(argsFor(record, 12));
    scroller.SetLeinwand(&canvas);
  }
  void TearDown() override { scroller.UnloadAll(); }
  plat::gui::Hwnd popUp() const { return plat::gui::Hwnd(scroller.popUpForm()->hWnd()); }

  const plat::gui::Hwnd sceneWindow = scene;
  MCTransferbutton record;
  MCScroller scroller;
};

}  // namespace

TEST_F(PopUpTest, FirstPaintParentsTheHiddenWindowToTheScene) {
  ASSERT_TRUE(*scroller.PopUpScroller());
  EXPECT_FALSE(ws->isVisible(popUp()));
  scroller.Paint();
  EXPECT_EQ(ws->parent(popUp()), sceneWindow);
  EXPECT_EQ(ws->placement(popUp()), plat::Rect::fromSize(100, 50, 20, 120));
  EXPECT_FALSE(ws->isVisible(popUp()));
}

TEST_F(PopUpTest, OpenedUnderTheCursorOnItsHead) {
  scroller.Paint();
  scroller.PopScroller(300, 200);
  EXPECT_TRUE(ws->isVisible(popUp()));
  // Vertical: the head centre of value 500 lies at 60 of 120; scene at (40, 30).
  EXPECT_EQ(ws->cursorPos(), (plat::Point{100 + 10 + 40, 50 + 60 + 30}));
  scroller.PopdownScroller();
  EXPECT_FALSE(ws->isVisible(popUp()));
  EXPECT_EQ(ws->cursorPos(), (plat::Point{300, 200}));
}

TEST_F(PopUpTest, MovingThePopUpMovesItsWindowThereWhileHidden) {
  scroller.Paint();
  scroller.SetPopUpPosition(300, 40);
  EXPECT_FALSE(ws->isVisible(popUp()));
  EXPECT_EQ(ws->placement(popUp()), plat::Rect::fromSize(300, 40, 20, 120));
  int32_t l = 0, t = 0, w = 0, h = 0;
  scroller.GetPopUpPosition(l, t, w, h);
  EXPECT_EQ((std::vector<int32_t>{l, t, w, h}), (std::vector<int32_t>{300, 40, 20, 120}));
}

TEST_F(PopUpTest, OpenedAtAPlaceItsPressesLandInSceneCoordinates) {
  scroller.Paint();
  scroller.SetPopUpPosition(200, 100);
  scroller.ShowPopUpScrollerAtPos(200, 100, true, false);
  EXPECT_TRUE(*scroller.letVisible());
  EXPECT_EQ(ws->placement(popUp()), plat::Rect::fromSize(200, 100, 20, 120));
  int32_t l = 0, t = 0, w = 0, h = 0;
  scroller.GetPopUpPosition(l, t, w, h);
  EXPECT_EQ((std::vector<int32_t>{l, t, w, h}), (std::vector<int32_t>{200, 100, 20, 120}));
  ws->injectMouseMove({40 + 205, 30 + 110});
  ws->injectMouseButton(plat::gui::button::Left, true);
  ws->injectMouseButton(plat::gui::button::Right, true);
  ws->processPendingMessagesOnce();
  ASSERT_EQ(master.downs.size(), 1u) << "only the left button";
  EXPECT_EQ(master.downs[0], (std::vector<int32_t>{1, 205, 110, 2, 12}));
  scroller.HidePopUpScroller();
  EXPECT_FALSE(ws->isVisible(popUp()));
}

// Closed, the pop-up is not there to hover or press: the cursor resting where
// it would open (the screen's middle, at start) must not bring its quicktip,
// and a click there belongs to what the scene shows.
TEST_F(PopUpTest, ClosedItAnswersNoHoverAndNoPress) {
  scroller.Paint();
  const int32_t x = 110, y = 110;  // its head while closed
  EXPECT_FALSE(scroller.MausMoveCheck(x, y));
  EXPECT_FALSE(scroller.MausDownCheck(x, y, 1, 0));
  scroller.ShowPopUpScrollerAtPos(100, 50, true, false);
  EXPECT_TRUE(scroller.MausMoveCheck(x, y));
}
