/*
 * Checks that brushes are cached under the text they were asked for: texts that differ in letter
 * case alone share a handle, and 0 stands for no brush. Solid brushes are keyed by colour text and
 * pattern brushes by file path, which is looked up below the temporary directory given to setRoot.
 */
#include "skin/elements/MCBrushManager.h"

#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "platform/gfx/Bmp.h"
#include "support/TempDir.h"

TEST(MCBrushManager, SolidBrushesByColourText) {
  MCBrushManager brushes;
  const int32_t red = brushes.CreateRGBBrush("&H0000FF");
  EXPECT_NE(red, 0);
  EXPECT_EQ(brushes.CreateRGBBrush("&H0000FF"), red);
  EXPECT_EQ(brushes.CreateRGBBrush("&h0000ff"), red);
  const int32_t longer = brushes.CreateRGBBrush("&H0000000FF");
  EXPECT_NE(longer, red) << "another text of the same colour is another brush";
  EXPECT_EQ(brushes.brush(red)->colour, plat::rgb(255, 0, 0));
  EXPECT_EQ(brushes.CreateRGBBrush("blue"), 0);
  EXPECT_EQ(brushes.CreateRGBBrush("blue"), 0);
  // Two spellings of red plus "blue": a text that gives no colour takes an entry too, so asking
  // for it twice adds one.
  EXPECT_EQ(brushes.solidCount(), 3);
  brushes.UnloadAll();
  EXPECT_EQ(brushes.solidCount(), 0);
  EXPECT_EQ(brushes.brush(red), nullptr);
}

TEST(MCBrushManager, PatternBrushOnceItsFileExists) {
  testsupport::TempDir dir;
  plat::files::setRoot(dir.path());
  MCBrushManager brushes;
  EXPECT_EQ(brushes.CreateBMPBrush("C:\\skin\\dots.bmp"), 0);
  EXPECT_EQ(brushes.patternCount(), 0) << "a missing file is not cached";
  plat::Surface dots(2, 2, plat::rgb(0, 0, 0));
  dots.set(1, 1, plat::rgb(255, 255, 255));
  dir.write("c/skin/dots.bmp", *plat::saveBmp(dots, 24));
  const int32_t handle = brushes.CreateBMPBrush("C:\\skin\\dots.bmp");
  ASSERT_NE(handle, 0);
  EXPECT_EQ(brushes.CreateBMPBrush("c:\\SKIN\\dots.bmp"), handle);
  plat::Surface target(5, 5);
  skin::fillWithBrush(target, {1, 1, 4, 4}, *brushes.brush(handle));
  // The 2x2 tile is white at (1,1) alone. Target (1,1) is white although the fill starts there, so
  // the tile repeats by target position; (2,2) wraps to the tile's black (0,0).
  EXPECT_EQ(target.at(1, 1), plat::rgb(255, 255, 255)) << "tiled from the canvas origin";
  EXPECT_EQ(target.at(2, 2), plat::rgb(0, 0, 0));
  EXPECT_EQ(target.at(4, 4), 0xFF000000u) << "right and bottom edges excluded";
  dir.write("c/skin/garbage.bmp", "BM");
  EXPECT_EQ(brushes.CreateBMPBrush("C:\\skin\\garbage.bmp"), 0);
  EXPECT_EQ(brushes.patternCount(), 2) << "an unreadable picture is cached as 0";
}
