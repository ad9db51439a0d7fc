// The scene window's quicktip and rubber-band frame.
#include "SceneWindowFixture.h"

using namespace enginetest;
using namespace scenetest;

namespace {

class SceneWindowFrame : public SceneWindowTest {
 protected:
  void SetUp() override {
    SceneWindowTest::SetUp();
    skin.scenes.push_back(sceneRecord("FREE", plat::Rect::fromSize(100, 100, 300, 200), {{"PARENT", "FALSE"}}));
    startScenes();
    w = window(2);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Free);
    w->UpdateRect();
  }
  plat::Rect edge(int32_t i) { return plat::gui::ws().placement(w->frameEdge(i)); }
  std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto& c : reports.calls)
      if (c.member == "Universalereignis") out.push_back(c.args.front());
    return out;
  }
  MCSceneWindow* w = nullptr;
};

TEST_F(SceneWindowFrame, TheQuicktipSitsAboveThePointWithinTheRightEdge) {
  ASSERT_TRUE(w->QTVisible().has_value());
  EXPECT_FALSE(*w->QTVisible());
  auto& ws = plat::gui::ws();
  const auto tip = [&] { return ws.placement(w->QT->hWnd()); };

  w->ShowQuicktip("Hello", 150, 200);
  ASSERT_TRUE(*w->QTVisible());
  const int32_t width = tip().width();
  const int32_t height = tip().height();
  EXPECT_EQ(width, w->QT->HelpText.Width + 8);
  EXPECT_EQ(height, w->QT->HelpText.Height + 2);
  EXPECT_EQ(tip().left, 50);
  EXPECT_EQ(tip().top, 100 - height - 10);
  EXPECT_EQ(ws.parent(w->QT->hWnd()), plat::gui::Hwnd(w->hWnd()));

  // Near the right edge it ends at the edge; near the top it goes 20 below.
  w->ShowQuicktip("Hello", 395, 105);
  EXPECT_EQ(tip().left + width, 300);
  EXPECT_EQ(tip().top, 5 + 20);
  // Nor does it leave its scene at the left.
  w->ShowQuicktip("Hello", 90, 200);
  EXPECT_EQ(tip().left, 0);

  w->HideQuickTip();
  EXPECT_FALSE(*w->QTVisible());
  // A scene without a quicktip of its own shows none.
  EXPECT_FALSE(window(1)->QTVisible().has_value());
  window(1)->ShowQuicktip("x", 10, 10);
}

TEST_F(SceneWindowFrame, PictureBoxesAreMadeOnceAndDestroyed) {
  w->LoadPictureBoxes();
  const plat::gui::Hwnd left = w->frameEdge(7);
  ASSERT_NE(left, 0u);
  w->LoadPictureBoxes();
  EXPECT_EQ(w->frameEdge(7), left);
  EXPECT_EQ(edge(7).width(), 1);
  EXPECT_EQ(edge(8).height(), 1);
  EXPECT_FALSE(plat::gui::ws().isVisible(left));
  w->UnloadPictureBoxes();
  EXPECT_FALSE(w->pictureBoxesLoaded());
  EXPECT_FALSE(plat::gui::ws().isWindow(left));
  w->UnloadPictureBoxes();
}

TEST_F(SceneWindowFrame, AFrameStartsOnlyInsideItsBounds) {
  struct Case {
    int32_t x, y;
    bool starts;
  } cases[] = {{50, 50, true}, {20, 50, true}, {80, 50, true}, {19, 50, false}, {50, 9, false}, {50, 91, false}};
  for (const Case& c : cases) {
    w->StartFrame(c.x, c.y, 20, 80, 10, 90);
    EXPECT_EQ(w->frameActive(), c.starts) << c.x << "," << c.y;
    int32_t l, t, r, b;
    w->HideFrame(l, t, r, b);
  }
  // Without bounds the window's own area bounds it.
  w->StartFrame(299, 199);
  EXPECT_TRUE(w->frameActive());
}

TEST_F(SceneWindowFrame, TheCornerFollowsTheMouseAndReportsEachBoundItRunsInto) {
  w->LoadPictureBoxes();
  w->StartFrame(50, 50, 20, 80, 10, 90);
  w->MouseMove(1, 0, 60, 70);
  EXPECT_EQ(edge(7), plat::Rect::fromSize(50, 50, 1, 20));
  EXPECT_EQ(edge(8), plat::Rect::fromSize(50, 50, 10, 1));
  EXPECT_EQ(edge(9), plat::Rect::fromSize(59, 50, 1, 20));
  EXPECT_EQ(edge(10), plat::Rect::fromSize(50, 69, 10, 1));
  EXPECT_TRUE(plat::gui::ws().isVisible(w->frameEdge(10)));
  EXPECT_TRUE(events().empty());

  // Past the left and the top bound: two events, in this order, and the
  // corner stays on the bounds.
  w->MouseMove(1, 0, 5, 0);
  EXPECT_EQ(events(), (std::vector<std::string>{"FrameLeftBorderHit", "FrameTopBorderHit"}));
  EXPECT_EQ(edge(7), plat::Rect::fromSize(20, 10, 1, 40));
  w->MouseMove(1, 0, 95, 95);
  EXPECT_EQ(events(), (std::vector<std::string>{"FrameLeftBorderHit", "FrameTopBorderHit", "FrameRightBorderHit",
                                                "FrameBottomBorderHit"}));

  // Drawn up and to the left, it still reports left <= right, top <= bottom.
  w->MouseMove(1, 0, 30, 20);
  int32_t l = 0, t = 0, r = 0, b = 0;
  w->HideFrame(l, t, r, b);
  EXPECT_EQ((std::vector<int32_t>{l, t, r, b}), (std::vector<int32_t>{30, 20, 50, 50}));
  EXPECT_FALSE(w->frameActive());
  EXPECT_FALSE(plat::gui::ws().isVisible(w->frameEdge(7)));
}

TEST_F(SceneWindowFrame, ConstantSizesPinTheStartAndTheCorner) {
  w->LoadPictureBoxes();
  // Both constants: starts at the left bound, the corner keeps the constant height.
  w->StartFrame(50, 40, 20, 80, 10, 90, 30, 25);
  w->MouseMove(1, 0, 60, 70);
  int32_t l, t, r, b;
  w->HideFrame(l, t, r, b);
  EXPECT_EQ((std::vector<int32_t>{l, t, r, b}), (std::vector<int32_t>{20, 35, 60, 40}));
  // The constant width alone: the corner's x is the left bound plus the width.
  w->StartFrame(50, 40, 20, 80, 10, 90, 30, -1);
  w->MouseMove(1, 0, 60, 70);
  w->HideFrame(l, t, r, b);
  EXPECT_EQ((std::vector<int32_t>{l, t, r, b}), (std::vector<int32_t>{20, 40, 50, 70}));
  // The constant height alone: starts at the top bound.
  w->StartFrame(50, 40, 20, 80, 10, 90, -1, 25);
  w->MouseMove(1, 0, 60, 70);
  w->HideFrame(l, t, r, b);
  EXPECT_EQ((std::vector<int32_t>{l, t, r, b}), (std::vector<int32_t>{50, 10, 60, 35}));
}

// A frame ended before the mouse moved reported the end corner the previous
// frame had left behind.
TEST_F(SceneWindowFrame, AFrameEndedWithoutAMoveReportsItsOwnStart) {
  w->StartFrame(10, 10);
  w->MouseMove(1, 0, 200, 150);
  int32_t l, t, r, b;
  w->HideFrame(l, t, r, b);
  w->StartFrame(40, 60);
  w->HideFrame(l, t, r, b);
  EXPECT_EQ((std::vector<int32_t>{l, t, r, b}), (std::vector<int32_t>{40, 60, 40, 60}));
}

TEST_F(SceneWindowFrame, ABlockedWindowNeitherStartsNorMovesAFrameButEndsOne) {
  w->StartFrame(50, 50);
  w->ichDarfNichtSenden = true;
  w->MouseMove(1, 0, 0, 0);
  EXPECT_TRUE(events().empty());
  int32_t l, t, r, b;
  w->HideFrame(l, t, r, b);
  EXPECT_FALSE(w->frameActive());
  w->StartFrame(50, 50);
  EXPECT_FALSE(w->frameActive());
}

}  // namespace
