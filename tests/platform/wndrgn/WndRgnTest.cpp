#include "platform/wndrgn/WndRgn.h"

#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "platform/gfx/Bmp.h"
#include "platform/gui/WindowSystem.h"
#include "support/world/HeadlessWorld.h"

using namespace plat::wndrgn;

TEST(WndRgn, MaskBitmapToCacheToWindowShape) {
  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Empty, {100, 100}};
  const testsupport::TempDir& dir = world.root();
  // A 4 x 2 mask: white corners outside, the rest inside.
  plat::Surface mask(4, 2, plat::rgb(0, 0, 0));
  mask.set(0, 0, plat::rgb(255, 255, 255));
  mask.set(3, 1, plat::rgb(255, 255, 255));
  dir.write("c/skin/main.bmp", *plat::saveBmp(mask, 24));

  EXPECT_EQ(ConvertBmpToRgn("C:\\skin\\missing.bmp", "C:\\skin\\main.msk"), 0);
  ASSERT_EQ(ConvertBmpToRgn("C:\\skin\\main.bmp", "C:\\skin\\main.msk"), 1);
  const auto runs = readMaskFile("C:\\skin\\main.msk");
  ASSERT_TRUE(runs);
  EXPECT_EQ(runs->size, (plat::Size{4, 2}));
  EXPECT_EQ(runs->runs, (std::vector<plat::Rect>{{1, 0, 4, 1}, {0, 1, 3, 2}}));

  plat::gui::WindowSystem& ws = world.ws();
  const auto h = ws.createWindow(0, {0, 0, 8, 4});
  EXPECT_EQ(SetRgnResizedAbsolutely(ws, int32_t(h), "C:\\skin\\none.msk", 8, 4), 0);
  EXPECT_EQ(ws.region(h), nullptr);
  ASSERT_EQ(SetRgnResizedAbsolutely(ws, int32_t(h), "C:\\skin\\main.msk", 8, 4), 1);
  const plat::gui::Region* shape = ws.region(h);
  ASSERT_NE(shape, nullptr);
  // Doubled: the top-left corner (2 x 2 pixels) and the bottom-right corner lie outside.
  EXPECT_FALSE(shape->contains(1, 1));
  EXPECT_TRUE(shape->contains(2, 1));
  EXPECT_TRUE(shape->contains(5, 3));
  EXPECT_FALSE(shape->contains(6, 3));
  EXPECT_EQ(SetRgnResizedAbsolutely(ws, 9999, "C:\\skin\\main.msk", 8, 4), 0);
}

TEST(WndRgn, RegionWithoutSizeRecordUsesTheRunsExtent) {
  const MaskRuns mask{{}, {{0, 0, 2, 1}, {1, 1, 2, 2}}};
  const auto r = regionOf(mask, 2, 2);
  EXPECT_EQ(r.width(), 2);
  EXPECT_TRUE(r.contains(0, 0));
  EXPECT_FALSE(r.contains(0, 1));
  EXPECT_TRUE(r.contains(1, 1));
}

// Stretching the runs straight to the window's size gives the shape that
// building at the mask's size and stretching that would give.
TEST(WndRgn, RunsStretchLikeTheRegionTheyMake) {
  const std::vector<plat::Rect> runs = {{0, 0, 3, 1}, {1, 1, 2, 3}, {4, 2, 7, 3}, {-5, 4, 99, 5}, {2, -3, 3, 99}};
  const plat::Size targets[] = {{7, 5}, {14, 10}, {3, 2}, {5, 9}, {1, 1}, {20, 3}};
  for (const plat::Size t : targets) {
    const plat::gui::Region expected = plat::gui::Region::fromRects(7, 5, runs).scaled(t.width, t.height);
    EXPECT_EQ(plat::gui::Region::fromRectsScaled(7, 5, runs, t.width, t.height), expected)
        << t.width << "x" << t.height;
  }
}

// A mask that claims the largest size its file can hold, with runs covering
// all of it, shapes a small window as a whole: it is never built at the size
// it claims (that took seconds and hundreds of MB per run).
TEST(WndRgn, MaskClaimingAHugeSizeShapesTheWindowAtItsOwnSize) {
  MaskRuns mask{{32767, 32767}, {}};
  for (int i = 0; i < 64; ++i) mask.runs.push_back({0, 0, 32767, 32767});
  const auto r = regionOf(mask, 120, 90);
  ASSERT_EQ(r.width(), 120);
  EXPECT_EQ(r.bounds(), (plat::Rect{0, 0, 120, 90}));
  EXPECT_TRUE(r.contains(119, 89));
}
