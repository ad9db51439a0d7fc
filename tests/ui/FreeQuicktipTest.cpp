// The free quicktip: its picture is its text's size plus 8 by 2 pixels, and it
// stands 10 pixels above the point, below it where there is no room above,
// and pulled in from the right edge.
#include <gtest/gtest.h>

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "support/world/HeadlessWorld.h"
#include "ui/FreeQuicktip.h"

namespace {

class FreeQuicktipTest : public ::testing::Test {
 protected:
  void SetUp() override { tip.LoadFreeQuickColors("DejaVu Sans", 9, "&HC0FFFF", "&H000000"); }
  plat::Size textSize(const std::string& text) {
    plat::FontDesc d;
    d.face = "DejaVu Sans";
    d.pointSize = 9;
    const plat::Rect r =
        plat::layoutText(plat::metricsOf(*plat::fonts().resolve(d)), text, {0, 0, 0, 0}, plat::DT_CALCRECT).extent;
    return {r.width(), r.height()};
  }
  plat::Rect shownAt() { return world.ws().windowRect(tip.form().hWnd()); }

  testsupport::HeadlessWorld world;  // a 1024 x 768 screen
  ui::FreeQuicktip tip;
};

TEST_F(FreeQuicktipTest, ThePictureIsTheTextsSizePlusEightByTwo) {
  for (const std::string text : {"Play", "Load a mix from the mix folder", "Two\nlines"}) {
    tip.ShowFreeQuicktip(text, 300, 300);
    const plat::Size t = textSize(text);
    EXPECT_EQ(shownAt().width(), t.width + 8) << text;
    EXPECT_EQ(shownAt().height(), t.height + 2) << text;
  }
  const int oneLine = textSize("Two").height;
  EXPECT_GE(textSize("Two\nlines").height, 2 * oneLine) << "a second line makes it a line higher";
}

TEST_F(FreeQuicktipTest, PlacedAboveThePointBelowItAtTheTopAndPulledInAtTheRight) {
  tip.ShowFreeQuicktip("Tip", 0, 0);
  const int w = shownAt().width();
  const int h = shownAt().height();
  struct Case {
    int x, y;
    int left, top;
  } cases[] = {
      {300, 300, 300, 300 - h - 10},
      {300, 5, 300, 25},                        // no room above: 20 below the point
      {1024 - w, 300, 1024 - w, 300 - h - 10},  // the right edge exactly on the screen's stays
      {1024 - w + 1, 300, 1024 - w - 5, 300 - h - 10},
      {-40, 300, 0, 300 - h - 10},  // nor does it leave the screen at the left
  };
  for (const Case& c : cases) {
    tip.ShowFreeQuicktip("Tip", c.x, c.y);
    EXPECT_EQ(shownAt().left, c.left) << c.x << "," << c.y;
    EXPECT_EQ(shownAt().top, c.top) << c.x << "," << c.y;
  }
}

TEST_F(FreeQuicktipTest, AnEmptyTextShowsNothingAndUnloadHides) {
  tip.ShowFreeQuicktip("", 100, 100);
  EXPECT_FALSE(tip.Visible());
  tip.ShowFreeQuicktip("Tip", 100, 100);
  EXPECT_TRUE(tip.Visible());
  tip.ShowFreeQuicktip("", 100, 100);
  EXPECT_TRUE(tip.Visible()) << "an empty text leaves the tip shown";
  tip.UnloadAll();
  EXPECT_FALSE(tip.Visible());
}

}  // namespace
