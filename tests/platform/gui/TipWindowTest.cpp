// The tip of a whole name: always inside the screen, on more lines when the
// name is wider than the screen.
#include "platform/gui/TipWindow.h"

#include "GuiFixture.h"

namespace guitest {
namespace {

// A tip moves only by what sticks out: 300 + 50 is 30 past the right edge of 320, so it starts at
// 270. The left and top edges win when both cannot be met, which keeps the start of a too wide tip
// in view.
TEST(PlaceInside, ATipMovesLeftOrUpUntilItIsOnTheScreen) {
  const Rect screen{0, 0, 320, 240};
  const struct {
    const char* what;
    Size size;
    Point wanted;
    Rect placed;
  } cases[] = {
      {"room enough", {50, 20}, {100, 100}, Rect::fromSize(100, 100, 50, 20)},
      {"past the right edge", {50, 20}, {300, 100}, Rect::fromSize(270, 100, 50, 20)},
      {"past the bottom", {50, 20}, {100, 230}, Rect::fromSize(100, 220, 50, 20)},
      {"past both", {50, 20}, {319, 239}, Rect::fromSize(270, 220, 50, 20)},
      {"left of the screen", {50, 20}, {-30, -5}, Rect::fromSize(0, 0, 50, 20)},
      {"wider than the screen: its start in view", {400, 20}, {100, 100}, Rect::fromSize(0, 100, 400, 20)},
  };
  for (const auto& c : cases) EXPECT_EQ(placeInside(c.size, c.wanted, screen), c.placed) << c.what;

  // A tip moved over the pointer would take it from what it rests on.
  const struct {
    const char* what;
    Point wanted, pointer;
    Rect placed;
  } clear[] = {
      {"clear of the pointer: where it was", {10, 118}, {190, 100}, Rect::fromSize(10, 118, 300, 20)},
      {"moved left over the pointer: above it", {200, 95}, {190, 100}, Rect::fromSize(20, 76, 300, 20)},
      {"no room above: below it", {200, 5}, {190, 10}, Rect::fromSize(20, 28, 300, 20)},
  };
  // The second tip is pushed left to 20 and would then cover the pointer at (190, 100), so it goes
  // above: 100 - 4 - 20 = 76. With the pointer at 10 that would be off the screen, so it goes
  // below, at 10 + 18 = 28.
  for (const auto& c : clear)
    EXPECT_EQ(placeInside({300, 20}, c.wanted, screen, c.pointer), c.placed) << c.what;
}

class TipWindowTest : public GuiFixture {};

TEST_F(TipWindowTest, ANameWiderThanTheScreenGoesOnOverMoreLinesInsideIt) {
  TipWindow tip(ws());
  const plat::FontDesc font{"DejaVu Sans", 9};
  const std::string path = "C:\\Samples\\Breakbeats and loops of every kind\\Recorded live at the club\\"
                           "Second night, the long set\\take 12 (the one with the crowd singing).wav";
  // The second pointer is close to the bottom right corner, where the tip has to move both left
  // and up.
  for (const Point pointer : {Point{10, 10}, Point{300, 230}}) {
    tip.show(path, pointer, font);
    ASSERT_TRUE(tip.shown());
    const Rect r = ws().windowRect(tip.hwnd());
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, kScreen.width);
    EXPECT_LE(r.bottom, kScreen.height);
    EXPECT_GT(r.height(), 3 * plat::fonts().resolve(font)->height()) << "on more lines";
    // The window's caption stays the whole path, although it is drawn in pieces.
    EXPECT_EQ(ws().findWindow(path), tip.hwnd()) << "found by its text";
    tip.hide();
    EXPECT_FALSE(tip.shown());
  }
  // The same tip is used again after a long name, so its size must follow the new text and not the
  // last one. Less than two line heights leaves room for an edge around the single line.
  tip.show("short.wav", {300, 100}, font);
  const Rect r = ws().windowRect(tip.hwnd());
  EXPECT_LE(r.right, kScreen.width) << "moved left";
  EXPECT_LT(r.height(), 2 * plat::fonts().resolve(font)->height()) << "one line";
}

}  // namespace
}  // namespace guitest
