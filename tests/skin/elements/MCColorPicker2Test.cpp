/*
 * Tests the colour picker in two parts: its layout as plain arithmetic, and the dialog with
 * injected keys and clicks. Input is queued before ShowSkinColorpicker, whose message loop then
 * consumes it and returns the number of the chosen swatch, counted from 1, or 0 for none. Nothing
 * would end that loop if no closing key or click were queued first.
 */
#include "skin/elements/MCColorPicker2.h"

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "support/world/HeadlessWorld.h"

TEST(ColorPickLayout, GridAndButtons) {
  struct Case {
    // n swatches in rows of x; last is the place of the final swatch.
    int32_t n, x;
    int32_t rows, width, height, gridLeft;
    plat::Rect last;
  };
  const plat::Size button{129, 33};
  // The expected rows follow n / x + 1 in whole numbers, so 20 / 5 gives 5. Width is x * 50 + 45
  // or, if greater, the 283 the buttons need; height is rows * 50 + 80. In the third case half of
  // 283 - 245 moves the grid from 30 to 49.
  const Case cases[] = {
      // 20 in rows of 5: the fifth row stays empty; the buttons (283) fit in 295.
      {20, 5, 5, 295, 330, 30, plat::Rect::fromSize(30 + 4 * 50, 3 * 30 + 4 * 20, 30, 30)},
      // 21 in rows of 5: swatch 21 in row 5, column 1.
      {21, 5, 5, 295, 330, 30, plat::Rect::fromSize(30, 4 * 30 + 5 * 20, 30, 30)},
      // 3 in rows of 4: 245 is too narrow for the buttons, the grid is centred.
      {3, 4, 1, 283, 130, 49, plat::Rect::fromSize(49 + 2 * 50, 20, 30, 30)},
  };
  for (const auto& c : cases) {
    const auto l = ColorPickLayout::compute(c.n, c.x, button, button);
    EXPECT_EQ(l.rows, c.rows) << c.n;
    EXPECT_EQ(l.width, c.width) << c.n;
    EXPECT_EQ(l.height, c.height) << c.n;
    EXPECT_EQ(l.gridLeft, c.gridLeft) << c.n;
    ASSERT_EQ(l.swatches.size(), std::size_t(c.n));
    EXPECT_EQ(l.swatches.back(), c.last) << c.n;
    EXPECT_EQ(l.button1.bottom, c.height - 50) << c.n;
    EXPECT_LT(l.button1.right, l.button2.left) << c.n;
  }
}

namespace {

class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picker.InitSkinColorpicker("skin.ini", "Colours", "Cancel", "OK", 6, 3);
    for (int32_t i = 1; i <= 6; ++i) picker.InitColor(i, "&H" + std::string(6, char('0' + i)));
  }
  plat::Point onScreen(const plat::Rect& r) {
    // The layout is relative to the form, so the window's place is added to reach the middle of
    // the rectangle on screen.
    const plat::Rect w = ws->windowRect(picker.form()->hWnd());
    return {w.left + r.left + r.width() / 2, w.top + r.top + r.height() / 2};
  }
  void click(plat::Point p) {
    ws->injectMouseMove(p);
    ws->injectMouseButton(plat::gui::button::Left, true);
    ws->injectMouseButton(plat::gui::button::Left, false);
  }
  // Declared before ws and picker: ws is taken from it, and the picker is destroyed while the
  // window system still exists.
  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Process, {800, 600}};
  plat::gui::WindowSystem* ws = &world.ws();
  MCColorPicker2 picker;
};

}  // namespace

TEST_F(PickerTest, EnterRightAfterShowingAnswersTheFirstSwatch) {
  ws->injectKey(13, true);
  EXPECT_EQ(picker.ShowSkinColorpicker(), 1);
  // The form counts from 0 and answers as text, the dialog's result counts from 1.
  EXPECT_EQ(picker.form()->GetSelectedColor(), "0");
}

TEST_F(PickerTest, EscapeAnswersNothing) {
  ws->injectKey(27, true);
  EXPECT_EQ(picker.ShowSkinColorpicker(), 0);
}

TEST_F(PickerTest, ClickedSwatchIsConfirmedWithTheSecondButton) {
  const auto layout = picker.form()->layout();
  click(onScreen(layout.swatches[2]));
  click(onScreen(layout.button2));
  EXPECT_EQ(picker.ShowSkinColorpicker(), 3);
  // Set up again with the same count and texts, so the rectangles taken from the first layout
  // still fit. The first button answers 0 although a swatch was clicked.
  picker.InitSkinColorpicker("skin.ini", "Colours", "Cancel", "OK", 6, 3);
  click(onScreen(layout.swatches[4]));
  click(onScreen(layout.button1));
  EXPECT_EQ(picker.ShowSkinColorpicker(), 0);
}
