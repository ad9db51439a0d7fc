// A shaped button: its own child window, cut to the outline of its passive
// picture, placed on the first paint, hit only through that window.
#include "ButtonFixture.h"
#include "platform/wndrgn/MaskFile.h"

namespace {

class ShapedButtonTest : public ButtonFixture {
 protected:
  ShapedButtonTest()
      : ButtonFixture({.screen = {400, 300},
                       .scene = {0, 0, 300, 200},
                       .clockStart = 100000,
                       .root = testsupport::HeadlessWorld::Root::Empty}) {}
  void SetUp() override {
    ButtonFixture::SetUp();
    std::filesystem::create_directories(root().path() / "c" / "skin");
    facade.picPath = "C:\\skin\\";
    master.scenes["MAIN"] = 1;
    master.sceneHwnds[1] = int32_t(scene);
    box = WindowCanvas(ws->createWindow(0, {0, 0, 30, 10}));
    master.shapeBox = &box;
    record.AddSpecial("TRANSPARENCY", "&HFF00FF");
  }
  // The passive picture: magenta with a solid left half.
  void shapePassive(MCButton& b) {
    plat::Surface picture(30, 10, plat::rgb(255, 0, 255));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 15; ++x) picture.set(x, y, plat::rgb(0, 0, 0));
    b.picture(0)->AdoptPixels(std::move(picture));
  }
  WindowCanvas box;
};

}  // namespace

TEST_F(ShapedButtonTest, OutlineFromThePictureAndPlacementOnFirstPaint) {
  MCButton& b = build("BUTTON on shaped");
  ASSERT_EQ(b.shapeBox(), &box);
  shapePassive(b);
  b.LoadGraphics(nullptr);
  const plat::gui::Region* shape = ws->region(plat::gui::Hwnd(box.hWnd()));
  ASSERT_NE(shape, nullptr);
  EXPECT_TRUE(shape->contains(5, 5));
  EXPECT_FALSE(shape->contains(20, 5));
  const auto mask = plat::wndrgn::readMaskFile("C:\\skin\\pas.msk");
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->runs.size(), 10u);
  EXPECT_FALSE(b.picture(0)->region()) << "the region handle is kept only on Windows 95";

  b.Paint();
  EXPECT_EQ(ws->parent(plat::gui::Hwnd(box.hWnd())), scene);
  EXPECT_EQ(ws->placement(plat::gui::Hwnd(box.hWnd())), plat::Rect::fromSize(10, 20, 30, 10));
  EXPECT_TRUE(ws->isShown(plat::gui::Hwnd(box.hWnd())));
  EXPECT_EQ(canvas.childHwnds, (std::vector<int32_t>{box.hWnd()}));
}

TEST_F(ShapedButtonTest, HitOnlyThroughItsOwnWindow) {
  MCButton& b = build("BUTTON on shaped");
  shapePassive(b);
  b.LoadGraphics(nullptr);
  b.Paint();
  master.mouseX = 15;  // screen point over the solid half
  master.mouseY = 25;
  EXPECT_FALSE(b.MausDownCheck(15, 25, 1, 0, false)) << "not through the shape box";
  EXPECT_TRUE(b.MausDownCheck(15, 25, 1, 0, true));
  master.mouseX = 35;  // over the cut-away half the scene lies under the cursor
  EXPECT_FALSE(b.MausMoveCheck(35, 25));
  b.ignoreFindWindowCheck(true);
  EXPECT_TRUE(b.MausMoveCheck(35, 25));
}
