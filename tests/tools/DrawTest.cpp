// Drawing the demo pictures: sizes, state colours and strip frames.
#include <gtest/gtest.h>

#include "demo_pictures/Draw.h"
#include "demo_pictures/PictureList.h"

namespace {

// Wraps one picture line in the smallest list that parses, at level 1024, so the sizes in these
// tests come out at 4/5 of the skin's: 100x50 is drawn as 80x40. The error check does not stop the
// test, but at(0) throws when the line was refused, so a test never goes on with an empty list.
demo::PictureDesc only(const std::string& line) {
  auto list = demo::parsePictureList("level 1024\nfolder x\n" + line + "\n");
  EXPECT_TRUE(list.errors.empty()) << (list.errors.empty() ? "" : list.errors.front());
  return list.pictures.at(0);
}

TEST(DrawPicture, ButtonStatesShowTheirFaceColours) {
  auto desc = only("button b 100x50 face=#203040 on=#00A000 light=#506070 onlight=#40E040 \"B\"");
  struct Case {
    const char* state;
    plat::Pixel face;
  } cases[] = {{"p", 0xFF203040u}, {"pr", 0xFF506070u}, {"a", 0xFF00A000u}, {"ar", 0xFF40E040u}};
  for (const Case& c : cases) {
    plat::Surface s = demo::drawPicture(desc, c.state);
    // The size is asserted first, so a wrongly scaled picture ends the test before a pixel is
    // read.
    ASSERT_EQ(s.width(), 80);
    ASSERT_EQ(s.height(), 40);
    // Inside the bevel, away from the centred label.
    EXPECT_EQ(s.at(4, 4), c.face) << c.state;
  }
}

TEST(DrawPicture, MeterFramesLightMoreAndMore) {
  auto desc = only("meter m 25x120 phases=4 on=#00FF00 off=#000000");
  plat::Surface s = demo::drawPicture(desc, "");
  ASSERT_EQ(s.width(), 80);
  ASSERT_EQ(s.height(), 96);
  // Counts the fully lit pixels down the middle column of a frame. Frames are 20 wide, so frame 3
  // is read at x = 70.
  auto lit = [&](int frame) {
    int n = 0;
    for (int y = 0; y < 96; ++y) n += s.at(frame * 20 + 10, y) == 0xFF00FF00u;
    return n;
  };
  EXPECT_EQ(lit(0), 0);
  EXPECT_LT(lit(1), lit(2));
  EXPECT_LT(lit(2), lit(3));
  // More than 60 of the 96 rows, not all of them, so the full frame may keep dark gaps or a
  // border.
  EXPECT_GT(lit(3), 60);
}

TEST(DrawPicture, AGroupedMeterFillsOnceInEachGroup) {
  // Frames one below the other: a group of 3 (empty, half, full), then one of 2.
  auto desc = only("meter m 100x10 phases=5 on=#00FF00 off=#000000 direction=right groups=3,2");
  plat::Surface s = demo::drawPicture(desc, "");
  ASSERT_EQ(s.height(), 5 * 8);
  // The frames are 8 high, so frame 3, the first of the second group, is read along row 28.
  auto lit = [&](int frame) {
    int n = 0;
    for (int x = 0; x < s.width(); ++x) n += s.at(x, frame * 8 + 4) == 0xFF00FF00u;
    return n;
  };
  EXPECT_EQ(lit(0), 0);
  EXPECT_GT(lit(1), 0);
  EXPECT_LT(lit(1), lit(2));
  EXPECT_EQ(lit(3), 0) << "the second group starts empty";
  EXPECT_EQ(lit(4), lit(2)) << "and ends full";
}

TEST(DrawPicture, SceneBandsAndAreasAreWhereTheSkinCoordinatesSay) {
  auto desc = only("scene bg 1280x960 bg=#101010 band=#202020 bandheight=100 area=10,165,1260,640 areacolour=#303030");
  plat::Surface s = demo::drawPicture(desc, "");
  ASSERT_EQ(s.width(), 1024);
  ASSERT_EQ(s.height(), 768);
  // The band height of 100 becomes 80 rows, 0 to 79, so row 80 already shows the background.
  EXPECT_EQ(s.at(500, 79), 0xFF202020u);
  EXPECT_EQ(s.at(500, 80), 0xFF101010u);
  // The area starts at 10,165, which scales to 8,132. Its far corner 1270,805 scales to 1016,644,
  // which is the first pixel outside, so 1015,643 is the last one filled.
  EXPECT_EQ(s.at(8, 132), 0xFF303030u);
  EXPECT_EQ(s.at(7, 132), 0xFF101010u);
  EXPECT_EQ(s.at(1015, 643), 0xFF303030u);
  EXPECT_EQ(s.at(1016, 644), 0xFF101010u);
}

}  // namespace

TEST(DrawPicture, ComboFacesPressTheirDropButtonWhenOpen) {
  auto desc = only("combo c 200x40 field=#101010 face=#203040 on=#00A000 text=#FFFFFF drop=40");
  for (auto [state, button] : {std::pair{"p", 0xFF203040u}, {"a", 0xFF00A000u}}) {
    plat::Surface s = demo::drawPicture(desc, state);
    ASSERT_EQ(s.width(), 160);
    EXPECT_EQ(s.at(20, 16), 0xFF101010u) << state;  // the text field
    // drop=40 scales to 32 pixels at the right end, x from 128 to 159. Only this part changes with
    // the state; the text field keeps its colour in both.
    EXPECT_EQ(s.at(147, 4), button) << state;       // the drop button, above its arrow
  }
}

TEST(DrawPicture, ALetterStripHasOnePicturePerLetter) {
  auto desc = only("letters t_ 40x50 fill=#000000 ink=#FFFFFF \"ABA\"");
  const auto files = demo::outputFiles(desc);
  // The letter A occurs twice in the text but gives one file, in the order of first appearance.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].path, "x\\t_A.bmp");
  EXPECT_EQ(files[1].path, "x\\t_B.bmp");
  plat::Surface a = demo::drawPicture(desc, "A");
  int ink = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) ink += a.at(x, y) == 0xFFFFFFFFu;
  // Only pure ink counts here, so pixels blended at a letter's edge do not help to reach the
  // limit.
  EXPECT_GT(ink, 20);
  EXPECT_EQ(a.at(0, 0), 0xFF000000u);
}
