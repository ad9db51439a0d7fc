/*
 * Pins the limits and roundings of the pure arithmetic behind the UI tick. The tests pass plain
 * numbers, without an engine, a window or a clock, so a failure points at one formula. Many inputs
 * sit on both sides of a limit, so a strict comparison turned inclusive shows up.
 */
#include "skin/engine/TickRules.h"

#include <gtest/gtest.h>

using namespace skin::engine;

namespace {

TEST(TickRules, PushReleaseNeedsStrictlyMoreThan250Ms) {
  EXPECT_FALSE(pushReleaseDue(1250, 1000));
  EXPECT_TRUE(pushReleaseDue(1251, 1000));
  EXPECT_FALSE(pushReleaseDue(1100, 1000));
  // The start lies 256 ms before the wrap, so the unsigned difference is 356 and the push is due;
  // comparing now with start + 250 would miss it.
  EXPECT_TRUE(pushReleaseDue(100, 0xFFFFFF00u));  // across the clock's wrap
}

TEST(TickRules, QuicktipShowsFrom500Ms) {
  EXPECT_FALSE(quicktipDue(1499, 1000));
  EXPECT_TRUE(quicktipDue(1500, 1000));
}

TEST(TickRules, WheelNotchMovesAThirdOfTheJumpStep) {
  EXPECT_DOUBLE_EQ(wheelValue(500, 1, 30), 510);
  EXPECT_DOUBLE_EQ(wheelValue(500, 2, 1.5), 501);
  EXPECT_DOUBLE_EQ(wheelValue(500, -3, 30), 470);
}

TEST(TickRules, MouseLockBoundsAreInclusive) {
  const MouseLockRect lock{400, 300, 50, 50};
  struct Case {
    int x, y;
    bool outside;
  };
  // The last two numbers reach out to each side: x from 350 to 450, y from 250 to 350.
  const Case cases[] = {{450, 350, false}, {350, 250, false}, {451, 300, true},
                        {400, 249, true},  {349, 300, true},  {400, 351, true}};
  for (const auto& c : cases) EXPECT_EQ(outsideMouseLock(lock, c.x, c.y), c.outside) << c.x << "," << c.y;
}

TEST(TickRules, FreeMoveableDragStaysInsideItsParent) {
  const plat::Size window{100, 50};
  const plat::Size parent{800, 600};
  // Grab at (20, 10), parent centred 15 px in (225 twips at 15 per pixel).
  EXPECT_EQ(freeMoveablePlacement({300, 200}, {20, 10}, 225, 225, 15, 15, window, parent), (plat::Point{265, 175}));
  EXPECT_EQ(freeMoveablePlacement({5, 5}, {20, 10}, 0, 0, 15, 15, window, parent), (plat::Point{0, 0}));
  // 900 - 20 = 880 is cut to 800 - 100 = 700, and 700 - 10 = 690 to 600 - 50 = 550.
  EXPECT_EQ(freeMoveablePlacement({900, 700}, {20, 10}, 0, 0, 15, 15, window, parent), (plat::Point{700, 550}));
  // Wider than the parent: the right clamp wins and the left edge goes below 0.
  EXPECT_EQ(freeMoveablePlacement({5, 5}, {0, 0}, 0, 0, 15, 15, {900, 50}, parent).x, -100);
}

TEST(TickRules, TwipsToPixels) {
  EXPECT_EQ(twipsToPixels(900, 15), 60);
  EXPECT_EQ(twipsToPixels(37.5, 15), 2);  // 2.5 rounds to even
}

TEST(TickRules, ResizeFrameEdgesAndScaling) {
  const ResizeFrame f = resizeFrameFor(0, 0, 960, 720);
  EXPECT_EQ(f.left, plat::Rect::fromSize(0, 0, 1, 720));
  EXPECT_EQ(f.top, plat::Rect::fromSize(0, 0, 960, 1));
  EXPECT_EQ(f.right, plat::Rect::fromSize(959, 0, 1, 720));
  EXPECT_EQ(f.bottom, plat::Rect::fromSize(0, 719, 960, 1));

  // 960 * 1000 / 1280 = 750; 800 at 750 permille then gives 600.
  EXPECT_EQ(resizePermille(960, 1280), 750);
  EXPECT_EQ(resizePermille(720, 960), 750);
  EXPECT_EQ(scaledByPermille(800, 750), 600);
  EXPECT_EQ(scaledByPermille(600, 750), 450);
  EXPECT_EQ(resizePermille(500, 0), 1000);  // no start-up size: no scaling
  EXPECT_EQ(minimumResizeFrame({1280, 960}), (plat::Size{320, 240}));
}

}  // namespace
