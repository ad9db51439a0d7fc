#include "skin/elements/MCImage.h"

#include <gtest/gtest.h>

#include "FakeAppMaster.h"
#include "platform/files/Files.h"
#include "platform/gfx/Bmp.h"
#include "platform/gui/Gui.h"
#include "platform/gui/HeadlessBackend.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"
#include "support/TempDir.h"

namespace {

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ws = &plat::gui::initWith(std::make_unique<plat::gui::HeadlessBackend>(plat::Size{640, 480}));
    scene = ws->createWindow(0, {0, 0, 400, 300}, plat::gui::style::Visible);
    canvas = WindowCanvas(scene);
    facade.SetAppMaster(&master);
    record.buttonname = "AN_PICTURE";
    record.Buttonsubtyp = "IMAGE";
    record.FunctionName = "Picture";
    record.left = 20;
    record.top = 30;
    record.width = 40;
    record.height = 20;
  }
  void TearDown() override { plat::gui::shutdown(); }

  MCImage& build() {
    image = std::make_unique<MCImage>();
    ElementCreateArgs args;
    args.TB = &record;
    args.interfaceobject = &facade;
    args.elementindex = 6;
    image->CreateElement(args);
    image->SetLeinwand(&canvas);
    return *image;
  }
  plat::Pixel shownAt(int x, int y) { return ws->screen().at(x, y); }
  bool shown() { return ws->isShown(image->host()->hWnd()); }

  plat::gui::WindowSystem* ws = nullptr;
  plat::gui::Hwnd scene = 0;
  WindowCanvas canvas;
  FakeAppMaster master;
  MCInterface facade;
  MCTransferbutton record;
  std::unique_ptr<MCImage> image;
};

struct FakeCom : ComObjectContract {
  int drops = 0;
  skin::Variant Universalereignis(const std::string&, const skin::VariantList&) override {
    ++drops;
    return skin::Variant::empty();
  }
};

}  // namespace

TEST_F(ImageTest, BackgroundColourFromTheSkin) {
  struct Case {
    const char* special;
    plat::Pixel colour;
  };
  for (const Case c : {Case{"", plat::rgb(0, 0, 0)}, Case{"&HFF", plat::rgb(255, 0, 0)},
                       Case{"&h00FF00", plat::rgb(0, 255, 0)}, Case{"FF", plat::rgb(0, 0, 0)},
                       Case{"&", plat::rgb(0, 0, 0)}}) {
    record.UnloadAll();
    if (*c.special) record.AddSpecial("BGCOLOR", c.special);
    build().Paint();
    EXPECT_TRUE(shown()) << c.special;
    EXPECT_EQ(shownAt(40, 40), c.colour) << c.special;
  }
}

TEST_F(ImageTest, VisibilityFollowsStatesZeroAndFour) {
  record.state = "Active";
  MCImage& i = build();
  i.Paint();
  EXPECT_FALSE(shown()) << "state 2 leaves the window as it was";
  i.SetElementVisible(true);
  EXPECT_EQ(*i.BStatus(), 2);
  i.SetElementState(0, false);
  EXPECT_TRUE(shown());
  i.SetElementState(3, false);
  EXPECT_TRUE(shown());
  i.SetElementVisible(false);
  EXPECT_EQ(*i.BStatus(), 4);
  EXPECT_FALSE(shown());
  i.SetElementStateLoud(4, false);
  EXPECT_TRUE(master.commands.empty());
  i.SetElementStateLoud(0, false);
  EXPECT_EQ(master.commands.size(), 1u);
}

TEST_F(ImageTest, PictureStretchedOverTheWindow) {
  testsupport::TempDir dir;
  plat::files::setRoot(dir.path());
  dir.write("c/p.bmp", *plat::saveBmp(plat::Surface(2, 2, plat::rgb(0, 0, 200)), 24));
  MCImage& i = build();
  i.Paint();
  i.Load_Picture("C:\\missing.bmp");
  EXPECT_EQ(shownAt(40, 40), plat::rgb(0, 0, 0));
  i.Load_Picture("C:\\p.bmp");
  EXPECT_EQ(shownAt(40, 40), plat::rgb(0, 0, 200));
  EXPECT_EQ(shownAt(58, 48), plat::rgb(0, 0, 200));
}

TEST_F(ImageTest, DropsReachTheElementAndGoOnOnlyWhenForwarding) {
  FakeCom com;
  facade.ComObject = &com;
  MCImage& i = build();
  i.Paint();
  ws->injectDrop({40, 40}, "/tmp/a.wav");
  ws->processPendingMessagesOnce();
  EXPECT_EQ(com.drops, 0);
  i.ActivateDragDrop(true);
  ws->injectDrop({40, 40}, "/tmp/a.wav");
  ws->processPendingMessagesOnce();
  EXPECT_EQ(com.drops, 1);
}
