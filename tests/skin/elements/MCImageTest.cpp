#include "skin/elements/MCImage.h"

#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "platform/gfx/Bmp.h"
#include "support/TempDir.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

class ImageTest : public ::testing::Test, protected testsupport::ElementWorld<> {
 protected:
  // The root starts empty and stands for the drives: what a test writes to c/p.bmp is loaded as
  // C:\p.bmp.
  ImageTest() : ElementWorld({.root = testsupport::HeadlessWorld::Root::Empty}) {}
  void SetUp() override {
    record = testsupport::elementRecord({.name = "AN_PICTURE",
                                         .subtype = "IMAGE",
                                         .function = "Picture",
                                         .place = plat::Rect::fromSize(20, 30, 40, 20)});
  }

  MCImage& build() { return make(image, record, 6); }
  plat::Pixel shownAt(int x, int y) { return ws->screen().at(x, y); }
  bool shown() { return ws->isShown(image->host()->hWnd()); }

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
  // The colour needs the prefix "&H", in either case, and has red in its lowest byte: &HFF is pure
  // red. "FF" and a lone "&" fall back to black.
  for (const Case c :
       {Case{"", plat::rgb(0, 0, 0)}, Case{"&HFF", plat::rgb(255, 0, 0)}, Case{"&h00FF00", plat::rgb(0, 255, 0)},
        Case{"FF", plat::rgb(0, 0, 0)}, Case{"&", plat::rgb(0, 0, 0)}}) {
    // Otherwise the BGCOLOR of the previous case would stay in the record beside the new one.
    record.UnloadAll();
    if (*c.special) record.AddSpecial("BGCOLOR", c.special);
    build().Paint();
    EXPECT_TRUE(shown()) << c.special;
    EXPECT_EQ(shownAt(40, 40), c.colour) << c.special;
  }
}

// State 0 shows the window and 4 hides it; 2 and 3 leave it as it was. SetElementVisible(true)
// therefore keeps state 2, while false sets 4. The loud setter sends a command for 0 but none for
// 4.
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
  const testsupport::TempDir& dir = root();
  dir.write("c/p.bmp", *plat::saveBmp(plat::Surface(2, 2, plat::rgb(0, 0, 200)), 24));
  MCImage& i = build();
  i.Paint();
  // A file that cannot be found leaves the background as it was.
  i.Load_Picture("C:\\missing.bmp");
  EXPECT_EQ(shownAt(40, 40), plat::rgb(0, 0, 0));
  i.Load_Picture("C:\\p.bmp");
  EXPECT_EQ(shownAt(40, 40), plat::rgb(0, 0, 200));
  // Close to the far corner at (60, 50): a 2 by 2 picture drawn in its own size would not reach
  // this point.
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
  // The drop made before this call is not made up for later, so the count ends at 1.
  i.ActivateDragDrop(true);
  ws->injectDrop({40, 40}, "/tmp/a.wav");
  ws->processPendingMessagesOnce();
  EXPECT_EQ(com.drops, 1);
}
