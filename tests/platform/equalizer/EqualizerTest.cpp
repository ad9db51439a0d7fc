// The equalizer widget: where its bands and levels sit, a band dragged with
// the mouse (and only that) notifying, levels held to their range.
#include "platform/equalizer/Equalizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/gui/WindowSystem.h"
#include "support/world/HeadlessWorld.h"

namespace {

using namespace plat;
using plat::equalizer::Equalizer;

TEST(EqualizerGeometry, BandsAndLevelsByPosition) {
  // Ten bands share the width: at 200 each takes 20 pixels, so x 19 is still band 0 and x 20
  // begins band 1. A position outside the width, or a width of 0, gives -1.
  struct Band {
    int x, width, band;
  } bands[] = {{0, 200, 0}, {19, 200, 0}, {20, 200, 1}, {199, 200, 9}, {200, 200, -1}, {-1, 200, -1}, {5, 0, -1}};
  for (const Band& c : bands) EXPECT_EQ(equalizer::bandAt(c.x, c.width), c.band) << c.x << " of " << c.width;
  // At height 109 the scale runs from 1 at y 4 down to 0 at y 104, so y 54 gives (104 - 54) / 100
  // = 0.5. The few pixels beyond either end keep that end's level.
  struct Level {
    int y, height;
    float level;
  } levels[] = {{4, 109, 1.0f}, {0, 109, 1.0f}, {104, 109, 0.0f}, {108, 109, 0.0f}, {54, 109, 0.5f}};
  for (const Level& c : levels) EXPECT_FLOAT_EQ(equalizer::levelAt(c.y, c.height), c.level) << c.y;
  for (float level : {0.0f, 0.25f, 0.5f, 1.0f})
    EXPECT_FLOAT_EQ(equalizer::levelAt(equalizer::knobY(level, 109), 109), level) << level;
}

class EqualizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = ws_->createWindow(0, Rect::fromSize(0, 0, 320, 240), gui::style::Visible);
    eq_ = std::make_unique<Equalizer>(*ws_, parent_);
    // The same size as in the geometry test, so its numbers hold here: 20 pixels a band, levels
    // between y 4 and y 104.
    eq_->place(Rect::fromSize(10, 20, 200, 109));
    ws_->show(eq_->hwnd(), true);
    eq_->onBandChanged = [this] { ++changes_; };
  }
  void TearDown() override { eq_.reset(); }
  // Takes a position within the widget and adds the widget's place, as the parent sits at the
  // screen's origin.
  void mouse(int x, int y) {
    ws_->injectMouseMove(Point{10 + x, 20 + y});
    ws_->processPendingMessagesOnce();
  }
  void button(bool down) {
    ws_->injectMouseButton(gui::button::Left, down);
    ws_->processPendingMessagesOnce();
  }
  testsupport::HeadlessWorld world_{1000, testsupport::HeadlessWorld::Root::Process, {320, 240}};
  gui::WindowSystem* ws_ = &world_.ws();
  gui::Hwnd parent_ = 0;
  std::unique_ptr<Equalizer> eq_;
  int changes_ = 0;
};

TEST_F(EqualizerTest, ADraggedBandFollowsTheMouseAndNotifies) {
  mouse(45, 54);  // band 2, half way
  button(true);
  EXPECT_FLOAT_EQ(eq_->level(2), 0.5f);
  EXPECT_EQ(changes_, 1);
  // 75 / 20 falls in band 3, but the press chose the band and later moves only change its level.
  mouse(75, 4);  // sideways onto band 3: band 2 still follows
  EXPECT_FLOAT_EQ(eq_->level(2), 1.0f);
  EXPECT_FLOAT_EQ(eq_->level(3), 0.0f);
  EXPECT_EQ(changes_, 2);
  mouse(75, 300);  // below the control, held by the capture
  EXPECT_FLOAT_EQ(eq_->level(2), 0.0f);
  button(false);
  mouse(45, 54);  // released: moving no longer drags
  EXPECT_FLOAT_EQ(eq_->level(2), 0.0f);
  EXPECT_EQ(changes_, 3);
}

TEST_F(EqualizerTest, LevelsSetFromCodeAreHeldToTheirRangeAndNotifyNothing) {
  // Bands 10 and -1 lie outside the ten: setting them is ignored and reading them gives 0.
  struct Case {
    int band;
    float set, read;
  } cases[] = {{0, 0.75f, 0.75f}, {9, 1.5f, 1.0f}, {4, -0.5f, 0.0f}, {10, 0.5f, 0.0f}, {-1, 0.5f, 0.0f}};
  for (const Case& c : cases) {
    eq_->setLevel(c.band, c.set);
    EXPECT_FLOAT_EQ(eq_->level(c.band), c.read) << c.band;
  }
  EXPECT_EQ(changes_, 0);
}

TEST_F(EqualizerTest, TheKnobsAreDrawnInTheForegroundColourAtTheirLevels) {
  eq_->setColours(0x000000, 0x0000FF, 0x808080, 0x00FF00);  // red knobs (COLORREF)
  eq_->setLevel(0, 1.0f);
  const Surface* s = ws_->surface(eq_->hwnd());
  ASSERT_NE(s, nullptr);
  // x 10 and x 30 are the middles of bands 0 and 1. Band 0's knob has left the bottom, while band
  // 1, never set, still has its knob there.
  EXPECT_EQ(s->at(10, equalizer::knobY(1.0f, 109)), rgb(255, 0, 0));
  EXPECT_EQ(s->at(10, equalizer::knobY(0.0f, 109)), rgb(0, 0, 0));
  EXPECT_EQ(s->at(30, equalizer::knobY(0.0f, 109)), rgb(255, 0, 0));
}

}  // namespace
