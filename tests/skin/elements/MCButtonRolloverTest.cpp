/*
 * Drives a button's rollover by hand on a fake clock: StartFade or StartAnim begins it, then each
 * tick gets a pointer position and answers whether the button still needs ticks. The fixture's
 * fadeTick passes (15,25) for a pointer on the button and (0,0) for one that has left. Picture,
 * state and phase are read after each tick, and events are counted in the recording master. The
 * record must be filled before build, which makes the button from it.
 */
#include "ButtonFixture.h"

namespace {

class RolloverTest : public ButtonFixture {
 protected:
  void SetUp() override {
    ButtonFixture::SetUp();
    record.PassiveRollover = "pasro";
  }
  // The engine's fade tick for one button; answers whether it stays in the list.
  bool fadeTick(MCButton& b, bool pointerOn) { return b.DoFadeControl(pointerOn ? 15 : 0, pointerOn ? 25 : 0); }
  std::size_t eventCount(const char* name) const {
    std::size_t n = 0;
    for (const auto& e : master.events) n += e.name == name;
    return n;
  }
};

uint8_t red(plat::Pixel p) { return uint8_t((p >> 16) & 0xFF); }

}  // namespace

TEST_F(RolloverTest, CrossFadeRunsFromTheRolloverPictureToTheRestingOneIn500Ms) {
  MCButton& b = build("BUTTON on rollover");
  b.StartFade();
  EXPECT_EQ(*b.BStatus(), 1);
  EXPECT_EQ(shown(), colourOf(1)) << "the rollover picture at once";
  // Twice the fade time passes, but a tick with the pointer on moves the start of the fade to now,
  // so the first step below still has weight 0.
  plat::clock::advance(1000);
  EXPECT_TRUE(fadeTick(b, true)) << "pointer on: the fade waits";
  EXPECT_EQ(shown(), colourOf(1));
  // Red is 100 - 50 * elapsed / 500. The advances add up to 0, 250, 499 and 501 ms after the
  // waiting tick: 499 gives 50.1 and still goes on, 501 ends the fade.
  struct Step {
    uint32_t advanceMs;
    bool goesOn;
    int expectedRed;
  };
  // Passive 50, passive rollover 100: weight 0.5 after 250 ms.
  for (const Step s : {Step{0, true, 100}, Step{250, true, 75}, Step{249, true, 50}, Step{2, false, 50}}) {
    plat::clock::advance(s.advanceMs);
    EXPECT_EQ(fadeTick(b, false), s.goesOn) << s.advanceMs;
    EXPECT_NEAR(red(shown()), s.expectedRed, 1) << s.advanceMs;
  }
  EXPECT_EQ(*b.BStatus(), 0);
  EXPECT_EQ(b.BFadestarttime, 0);
  // The blend has to go into a bitmap of the button's own; written into the passive picture it
  // would spoil the resting image and each later fade.
  EXPECT_EQ(red(b.picture(0)->memdc->at(0, 0)), 50) << "the shared passive pixels are untouched";
}

TEST_F(RolloverTest, ReturningPointerRestartsTheFade) {
  MCButton& b = build("BUTTON rollover");
  b.StartFade();
  plat::clock::advance(300);
  fadeTick(b, false);
  b.StartFade();  // the engine's renewed start: rollover picture again
  EXPECT_EQ(shown(), colourOf(1));
  // These 100 ms would give red 90 if they counted; the tick with the pointer on discards them.
  plat::clock::advance(100);
  fadeTick(b, true);
  fadeTick(b, false);
  EXPECT_NEAR(red(shown()), 100, 1) << "weight 0 again";
}

TEST_F(RolloverTest, NofadeEndsOnTheFirstTickAfterLeavingWithOneOutEvent) {
  record.AddSpecial("MOUSEOUTEVENTS", "true");
  record.AddSpecial("MOUSEOVEREVENTS", "TRUE");
  MCButton& b = build("BUTTON nofade rollover");
  EXPECT_EQ(b.fadeBitmap(), nullptr);
  b.StartFade();
  EXPECT_EQ(eventCount("MouseOverEvent"), 1u);
  // The event carries the element's index and its name.
  EXPECT_EQ(master.events[0].values, (skin::VariantList{5, "MA_BUTTON"}));
  EXPECT_TRUE(fadeTick(b, true));
  // Without a fade bitmap there is nothing to blend, so 2 ms after the waiting tick are enough to
  // end it.
  plat::clock::advance(2);
  EXPECT_FALSE(fadeTick(b, false));
  EXPECT_EQ(*b.BStatus(), 0);
  EXPECT_EQ(shown(), colourOf(0));
  EXPECT_EQ(eventCount("MouseOutEvent"), 1u);
  b.SetElementState(2, false);
  b.StartFade();  // from the active state: no over event
  EXPECT_EQ(*b.BStatus(), 3);
  EXPECT_EQ(eventCount("MouseOverEvent"), 1u);
}

TEST_F(RolloverTest, OutEventOnEveryTickOfAFade) {
  record.AddSpecial("MOUSEOUTEVENTS", "TRUE");
  MCButton& b = build("BUTTON rollover");
  b.StartFade();
  int ticks = 0;
  do {
    plat::clock::advance(100);
    ++ticks;
  } while (fadeTick(b, false));
  // The fade ends when more than 500 ms have passed: the ticks at 100 to 500 ms go on, the one at
  // 600 ms is the sixth and last, and it sends its event as well.
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(eventCount("MouseOutEvent"), 6u);
}

TEST_F(RolloverTest, AnimatedPhasesRunForwardAfterTheDeadTimeAndBack) {
  record.Phases = 8;
  MCButton& b = build("BUTTON animated rollover");
  b.StartAnim();
  EXPECT_EQ(*b.BStatus(), 1);
  // atMs counts from StartAnim; the loop advances the clock by the difference to the step before.
  struct Step {
    uint32_t atMs;
    bool goesOn;
    int32_t phase;
  };
  uint32_t at = 0;
  for (const Step s : {Step{50, true, 1}, Step{220, true, 5}, Step{340, true, 8}, Step{345, false, 8}}) {
    plat::clock::advance(s.atMs - at);
    at = s.atMs;
    EXPECT_EQ(b.DoAnimControl(15, 25), s.goesOn) << s.atMs;
    EXPECT_EQ(*b.ActualPhase(), s.phase) << s.atMs;
  }
  EXPECT_TRUE(*b.AnimationActive());
  // The engine moves it into the fade list: the last phase holds while the
  // pointer rests, then the phases run back over 240 ms.
  b.BFadestarttime = int32_t(plat::clock::now());
  // This wait does not use up the way back: the tick with the pointer on restarts the count. After
  // that, 120 of 240 ms show phase 5 of 8, and 241 ms end it.
  plat::clock::advance(500);
  EXPECT_TRUE(fadeTick(b, true));
  EXPECT_EQ(*b.ActualPhase(), 8);
  plat::clock::advance(120);
  EXPECT_TRUE(fadeTick(b, false));
  EXPECT_EQ(*b.ActualPhase(), 5);
  plat::clock::advance(121);
  EXPECT_FALSE(fadeTick(b, false));
  EXPECT_EQ(*b.BStatus(), 0);
}

TEST_F(RolloverTest, PointerLeavingInsideTheDeadTimeEndsAtOnce) {
  record.Phases = 8;
  MCButton& b = build("BUTTON animated rollover");
  b.StartAnim();
  plat::clock::advance(50);
  // Still in phase 1 there is nothing to run back, so the button goes straight to passive and
  // never needs the fade list.
  EXPECT_FALSE(b.DoAnimControl(0, 0));
  EXPECT_EQ(*b.BStatus(), 0);
  EXPECT_FALSE(*b.AnimationActive());
}
