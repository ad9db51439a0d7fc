// Compositions on screen: which scenes a SetScene shows, which window hosts
// each child (child codes), the stacking, the centring of the parent in the
// full-screen background, and painting a scene's elements.
#include "FacadeFixture.h"

using namespace facadetest;

namespace {

class SceneActivationTest : public FacadeTest {
 protected:
  // MAIN and S2 .. S12, each 200 x 100 at (10 * i, 5 * i) but MAIN.
  void startWithScenes(std::vector<std::pair<std::string, std::string>> specialsOf4 = {}) {
    for (int i = 2; i <= 12; ++i)
      addScene("S" + std::to_string(i), plat::Rect::fromSize(10 * i, 5 * i, 200, 100),
               i == 4 ? specialsOf4 : std::vector<std::pair<std::string, std::string>>{});
    ASSERT_NE(start(), -1);
  }
  bool visible(int32_t s) { return plat::gui::ws().isVisible(hwndOf(s)); }
  plat::gui::Hwnd parentOf(int32_t s) { return plat::gui::ws().parent(hwndOf(s)); }
};

TEST_F(SceneActivationTest, ChildCodesMarkHostAndShowTheComposition) {
  startWithScenes();
  struct Case {
    const char* name;
    std::vector<int32_t> args;          // parent, then child codes
    std::vector<int32_t> shown;         // ShownScenes and sceneBatch
    std::map<int32_t, int32_t> hostOf;  // child -> scene whose window hosts it
  };
  const std::vector<Case> cases{
      {"parent alone", {1}, {1}, {}},
      {"two children, any order", {1, 3, 2}, {1, 2, 3}, {{2, 1}, {3, 1}}},
      {"swapped", {1, 2, 3}, {1, 2, 3}, {{2, 1}, {3, 1}}},
      {"child equal to the parent", {1, 1}, {1}, {}},
      {"same child twice", {1, 2, 2}, {1, 2}, {{2, 1}}},
      {"encoded host 5, child 12", {1, 5, 50012}, {1, 5, 12}, {{5, 1}, {12, 5}}},
      {"1000 reads as host 0, child 1000", {1, 1000}, {1}, {}},
      {"a child code past the scenes", {1, 999}, {1}, {}},
      {"negative code", {1, -3}, {1}, {}},
      {"encoded child of a hidden host", {1, 50012}, {1, 12}, {{12, 5}}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> a = c.args;
    a.resize(11, 0);
    master->SetScene(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]);
    EXPECT_EQ(master->Display.ShownScenes.items(), c.shown) << c.name;
    EXPECT_EQ(master->sceneBatch.items(), c.shown) << c.name;
    EXPECT_EQ(parentOf(1), master->Hintergrund->hWnd()) << c.name;
    for (int32_t s = 2; s <= 12; ++s) {
      const bool listed = std::count(c.shown.begin(), c.shown.end(), s) > 0;
      EXPECT_EQ(visible(s), listed) << c.name << " scene " << s;
      EXPECT_EQ(master->SceneLinks[s].shown, listed) << c.name << " scene " << s;
    }
    for (auto [child, host] : c.hostOf) {
      EXPECT_EQ(parentOf(child), hwndOf(host)) << c.name << " child " << child;
      EXPECT_EQ(master->SceneLinks[child].parentScene, host) << c.name;
      EXPECT_EQ(plat::gui::ws().styleOf(hwndOf(child)) & plat::gui::style::Child, plat::gui::style::Child);
    }
    EXPECT_EQ(master->Display.ActiveScene, a[0]) << c.name;
  }
  // A child whose host is not shown stays out of sight with it.
  EXPECT_FALSE(plat::gui::ws().isShown(hwndOf(12)));
}

TEST_F(SceneActivationTest, ChildrenStackByIndexAndLeftScenesAreHiddenAndDetached) {
  startWithScenes();
  master->SetScene(1, 3, 2);
  const auto children = plat::gui::ws().children(hwndOf(1));
  ASSERT_EQ(children.size(), 2u);
  // Raised one after the other in rising index: 3 lies above 2 (later = higher).
  EXPECT_EQ(children.front(), hwndOf(2));
  EXPECT_EQ(children.back(), hwndOf(3));

  calls.clear();
  master->SetScene(1, 4);
  EXPECT_FALSE(visible(2));
  EXPECT_FALSE(visible(3));
  EXPECT_EQ(parentOf(2), 0u);
  EXPECT_EQ(parentOf(3), 0u);
  EXPECT_TRUE(called("S2.UnloadPictureBoxes()"));
  EXPECT_TRUE(called("S4.LoadPictureBoxes()"));
  EXPECT_TRUE(called("MAIN.LoadPictureBoxes()"));

  // The same composition again: every window shown and attached again.
  master->SetScene(1, 4);
  EXPECT_TRUE(visible(1));
  EXPECT_TRUE(visible(4));
  EXPECT_EQ(parentOf(4), hwndOf(1));
  EXPECT_EQ(master->Mouse.HoverElement, 0);
}

TEST_F(SceneActivationTest, FreeChildStaysWhereItStandsAndFreeMoveableKeepsItsPlace) {
  addScene("FREE", plat::Rect::fromSize(300, 200, 120, 80), {{"PARENT", "FALSE"}});
  startWithScenes({{"FREEMOVEABLE", "true"}});
  const int32_t free = master->GetSceneIndex("FREE");
  const int32_t moveable = master->GetSceneIndex("S4");
  const int32_t plain = master->GetSceneIndex("S5");
  auto& ws = plat::gui::ws();
  ws.setWindowPos(hwndOf(free), plat::gui::HwndTop, 500, 400, 120, 80, 0);
  ws.setWindowPos(hwndOf(moveable), plat::gui::HwndTop, 33, 44, 10, 10, 0);

  master->SetScene(1, free, moveable);
  EXPECT_TRUE(visible(free));
  EXPECT_EQ(parentOf(free), 0u);
  EXPECT_EQ(ws.placement(hwndOf(free)), plat::Rect::fromSize(500, 400, 120, 80));
  // Free-moveable: the dragged place, the record size.
  EXPECT_EQ(parentOf(moveable), hwndOf(1));
  EXPECT_EQ(ws.placement(hwndOf(moveable)), plat::Rect::fromSize(33, 44, 200, 100));
  // An ordinary child goes to its record place.
  master->SetScene(1, plain);
  EXPECT_EQ(ws.placement(hwndOf(plain)), plat::Rect::fromSize(50, 25, 200, 100));
}

TEST_F(SceneActivationTest, FullScreenParentIsCentredToThePixel) {
  struct Case {
    int32_t width, height, left, top;
    int32_t centreX, centreY;  // twips
    plat::Point at;            // the parent's place in the background
  };
  // Screen 1024 x 768 = 15360 x 11520 twips.
  const Case cases[] = {
      {800, 600, 0, 0, 1680, 1260, {112, 84}},
      {800, 600, 10, 5, 1680, 1260, {122, 89}},
      {801, 601, 0, 0, 1672, 1252, {111, 83}},    // 1672.5 and 1252.5 go to the even neighbour
      {1100, 800, 0, 0, -570, -240, {-38, -16}},  // larger than the screen: no clamping
  };
  skin.scenes.clear();
  for (const Case& c : cases)
    addScene("P" + std::to_string(c.width) + "_" + std::to_string(c.left),
             plat::Rect::fromSize(c.left, c.top, c.width, c.height));
  ASSERT_NE(start(), -1);
  for (int32_t i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    master->SetScene(i + 1);
    EXPECT_EQ(master->Display.CenterX, c.centreX) << i;
    EXPECT_EQ(master->Display.CenterY, c.centreY) << i;
    EXPECT_EQ(plat::gui::ws().placement(hwndOf(i + 1)).left, c.at.x) << i;
    EXPECT_EQ(plat::gui::ws().placement(hwndOf(i + 1)).top, c.at.y) << i;
    EXPECT_EQ(master->GetCenterX(), plat::text::toInt32(c.centreX / 15.0)) << i;
  }
}

TEST_F(SceneActivationTest, WindowedParentIsNotCentred) {
  addScene("S2", plat::Rect::fromSize(40, 30, 300, 200));
  ASSERT_NE(start(), -1);
  master->OnBlack = false;
  master->SetScene(2);
  EXPECT_EQ(master->Display.CenterX, 0);
  EXPECT_EQ(master->GetCenterY(), 0);
  EXPECT_EQ(plat::gui::ws().placement(hwndOf(2)), plat::Rect::fromSize(40, 30, 300, 200));
  EXPECT_EQ(parentOf(2), master->Hintergrund->hWnd());
}

TEST_F(SceneActivationTest, ShowingEndsASurfaceLockAndClosesOpenComboListsWithoutEvents) {
  addScene("S2", plat::Rect::fromSize(0, 0, 100, 100));
  add(ElementDef("CB1", "COMBOBOX"));
  add(ElementDef("CB2", "COMBOBOX", "S2"));
  ASSERT_NE(start(), -1);
  master->OpenComboLists.add(idx("CB1"));
  master->OpenComboLists.add(idx("CB2"));
  master->InterfaceObject.activeContextFormColl.push_back(
      static_cast<int32_t>(plat::gui::ws().createWindow(0, {}, 0, "menu")));
  master->UniversalBefehl("UB_LockSurface", {});
  calls.clear();
  master->SetScene(1);
  EXPECT_EQ(callsOf("CB1"), (std::vector<std::string>{"CB1.UniversalObjectBefehl('closelist','NOEVENT')"}));
  EXPECT_EQ(callsOf("CB2"), (std::vector<std::string>{"CB2.UniversalObjectBefehl('closelist','NOEVENT')"}));
  EXPECT_TRUE(master->OpenComboLists.empty());
  EXPECT_TRUE(master->InterfaceObject.activeContextFormColl.empty());
  EXPECT_FALSE(master->SurfaceLocked);
  EXPECT_FALSE(master->Busy);
}

TEST_F(SceneActivationTest, PaintSceneDrawsTheLayersInOrderOnceTheSceneShowsAndSceneZeroNothing) {
  add(ElementDef("L", "BUTTON", "MAIN", "LAST"));
  add(ElementDef("F", "BUTTON", "MAIN", "FIRST"));
  add(ElementDef("S", "BUTTON", "MAIN", "SECOND"));
  addScene("S2", plat::Rect::fromSize(0, 0, 100, 100));
  add(ElementDef("X", "BUTTON", "S2"));
  ASSERT_NE(start(), -1);
  const std::string w = std::to_string(hwndOf(1));
  const std::vector<std::string> mainPainted{"F.SetLeinwand(" + w + ")", "F.Paint()",
                                             "S.SetLeinwand(" + w + ")", "S.Paint()",
                                             "L.SetLeinwand(" + w + ")", "L.Paint()"};
  const auto painted = [this] {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.find(".Paint()") != std::string::npos || c.find(".SetLeinwand(") != std::string::npos) out.push_back(c);
    return out;
  };
  calls.clear();
  master->PaintScene(0);
  EXPECT_TRUE(calls.empty());
  // Off the screen nothing is drawn, nor given a canvas, until the scene shows.
  master->PaintScene(1);
  master->PaintScene(2);
  EXPECT_TRUE(calls.empty());
  // Nor do its elements draw on it meanwhile.
  EXPECT_TRUE(master->sceneWindow(2)->drawsLater());
  master->SetScene(1);
  EXPECT_EQ(painted(), mainPainted);
  // Once painted, showing it again draws nothing; the scene never shown waits still.
  calls.clear();
  master->SetScene(1);
  EXPECT_TRUE(painted().empty());
  // A shown scene is painted at once.
  master->PaintScene(1);
  EXPECT_EQ(painted(), mainPainted);
  calls.clear();
  master->SetScene(1, 2);
  EXPECT_EQ(painted(), (std::vector<std::string>{"X.SetLeinwand(" + std::to_string(hwndOf(2)) + ")", "X.Paint()"}));
  EXPECT_FALSE(master->sceneWindow(1)->drawsLater());
  EXPECT_FALSE(master->sceneWindow(2)->drawsLater());
}

}  // namespace
