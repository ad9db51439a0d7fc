/*
 * Checks a bar ruler that lights one LED of a row at a time, driven by its own clock through
 * StartMe and PlayMe or from outside through PlayMeExtern. The LED buttons are made and entered in
 * master.elements before the ruler, whose takt specials name them. A fake clock makes each step
 * time exact, and the tests compare the lit LEDs with the number the ruler reports. Further tests
 * cover tempo changes, stops and rows without LEDs.
 */
#include "skin/elements/MCTaktleiste.h"

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "skin/elements/MCButton.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

// Differs from 0 and from the 5000 passed to StartMe, so a start taken from the clock can be told
// from one taken from the argument.
constexpr uint32_t kStart = 100000;

// An LED that counts how often the ruler paints it.
class CountingLed : public MCButton {
 public:
  int paints = 0;
  // Counts first and then lets the button paint as usual, so lit() still reads a true state.
  void PaintSilent(int32_t elementState) override {
    ++paints;
    MCButton::PaintSilent(elementState);
  }
};

// A bar ruler over LED buttons "L01" ... made before it.
class BarRulerTest : public ::testing::Test, protected testsupport::ElementWorld<FakeAppMaster, FakeCanvas> {
 protected:
  BarRulerTest() : ElementWorld({.clockStart = kStart}) {}

  // Names are padded to two digits, so number 1 becomes L01; the ruler's specials are built with
  // the same padding.
  void leds(int count) {
    for (int i = 1; i <= count; ++i) {
      const std::string name = "L" + plat::text::zeroPadded(i, 2);
      const MCTransferbutton record =
          testsupport::elementRecord({.name = name, .subtype = "BUTTON on off", .function = name});
      make(buttons.emplace_back(), record, 0);
      master.elements[name] = buttons.back().get();
    }
  }
  // The tempo travels in the create arguments, not in the record. A BPM special can be added
  // through the last parameter.
  MCTaktleiste& ruler(int ledCount, double bpm, std::vector<std::pair<std::string, std::string>> more = {}) {
    leds(ledCount);
    MCTransferbutton record = testsupport::elementRecord({.name = "DM_TAKTLEISTE", .subtype = "TAKTLEISTE"});
    for (int i = 1; i <= ledCount; ++i)
      record.AddSpecial("takt" + plat::text::zeroPadded(i, 2), "L" + plat::text::zeroPadded(i, 2));
    for (const auto& [k, v] : more) record.AddSpecial(k, v);
    ElementCreateArgs args = argsFor(record, 0);
    args.BPMs = bpm;
    create(bar, args).SetLeinwand(&canvas);
    return *bar;
  }
  // The numbers of the LEDs shown active.
  std::vector<int> lit() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (*buttons[i]->BStatus() == ElementState::Active) out.push_back(int(i) + 1);
    return out;
  }
  // Sets an absolute time and not a step forward, so the same moment can be played twice. Needs a
  // ruler made before.
  void at(uint32_t msAfterStart) {
    plat::clock::useFakeClock(kStart + msAfterStart);
    bar->PlayMe();
  }

  int paints() const {
    int n = 0;
    for (const auto& b : buttons) n += b->paints;
    return n;
  }

  std::vector<std::unique_ptr<CountingLed>> buttons;
  std::unique_ptr<MCTaktleiste> bar;
};

struct StepCase {
  const char* name;
  int leds;
  double bpm;
  std::vector<std::pair<std::string, std::string>> specials;
  int32_t usedStep;                             // the step rounded, as the own clock uses it
  std::vector<std::pair<uint32_t, int>> litAt;  // ms after the start -> LED lit
};

class BarRulerOwnClock : public BarRulerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(BarRulerOwnClock, StepTimes) {
  const StepCase& c = GetParam();
  MCTaktleiste& r = ruler(c.leds, c.bpm, c.specials);
  // step() keeps its fraction, while the ruler's own clock counts in whole milliseconds.
  EXPECT_EQ(plat::text::toInt32(r.step()), c.usedStep);
  EXPECT_EQ(r.StartMe(0), int32_t(kStart)) << "a stopped ruler takes the clock";
  for (const auto& [ms, led] : c.litAt) {
    at(ms);
    EXPECT_EQ(lit(), std::vector<int>{led}) << ms << " ms";
    EXPECT_EQ(r.litLed(), led);
  }
}

// A sweep is four beats: at 120 bpm 4 * 500 = 2000 ms, over 16 LEDs 125 each. At 140 bpm the step
// of 107.14 is used as 107, so the sweep takes 16 * 107 = 1712 ms. Without a tempo a sweep is
// meant to last 1000 ms; 62.5 is used as 62, which gives 992. The BPM special fills in for a tempo
// of 0, and text that is no number leaves it at 0.
INSTANTIATE_TEST_SUITE_P(
    Tempi, BarRulerOwnClock,
    ::testing::Values(StepCase{"Bpm120", 16, 120, {}, 125, {{0, 1}, {124, 1}, {125, 2}, {1999, 16}, {2000, 1}}},
                      StepCase{"Bpm140SweepsIn1712", 16, 140, {}, 107, {{106, 1}, {107, 2}, {1711, 16}, {1712, 1}}},
                      StepCase{"NoTempoSweepsIn992", 16, 0, {}, 62, {{61, 1}, {62, 2}, {991, 16}, {992, 1}}},
                      StepCase{"TempoFromTheSpecial", 16, 0, {{"BPM", "60"}}, 250, {{249, 1}, {250, 2}}},
                      StepCase{"SpecialThatIsNoNumber", 16, 0, {{"BPM", "fast"}}, 62, {{62, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OutsideCase {
  double time;
  double taktbreite;
  int led;
};

class BarRulerOutside : public BarRulerTest, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(BarRulerOutside, FractionOfTheBarSelectsTheLed) {
  const OutsideCase& c = GetParam();
  MCTaktleiste& r = ruler(16, 120);
  r.PlayMeExtern(c.time, c.taktbreite);
  EXPECT_EQ(r.litLed(), c.led);
  EXPECT_EQ(lit(), std::vector<int>{c.led});
  EXPECT_FALSE(r.running()) << "an outside step leaves the ruler not running";
}

// The LED follows from the fraction of time / taktbreite: 9.6 / 4 = 2.4 leaves 0.4, and 0.4 * 16 =
// 6.4 means LED 7. Negative times count back from the bar's end, so -0.25 gives 0.9375 * 16 = 15,
// LED 16. For -1e-18 the wrapped fraction rounds to 1.0 in a double, which would give LED 17
// without a limit.
INSTANTIATE_TEST_SUITE_P(Positions, BarRulerOutside,
                         ::testing::Values(OutsideCase{0, 4, 1}, OutsideCase{0.25, 4, 2}, OutsideCase{3.99, 4, 16},
                                           OutsideCase{4.0, 4, 1}, OutsideCase{-0.25, 4, 16}, OutsideCase{9.6, 4, 7},
                                           // Noise generator: step position + 0.1 over 16 steps.
                                           OutsideCase{0.1, 16, 1}, OutsideCase{5.1, 16, 6}, OutsideCase{21.1, 16, 6},
                                           // A hair below a bar's start is the bar's last LED, never one past the row.
                                           OutsideCase{-1e-18, 4, 16}, OutsideCase{-1e-300, 16, 16}));

TEST_F(BarRulerTest, LedRowEndsAtTheFirstMissingKey) {
  leds(4);
  const MCTransferbutton record =
      testsupport::elementRecord({.name = "HG_TAKTLEISTE",
                                  .subtype = "TAKTLEISTE",
                                  .specials = {{"takt01", "L01"}, {"TAKT02", "L02"}, {"takt04", "L04"}}});
  MCTaktleiste r;
  r.CreateElement(argsFor(record, 0));
  EXPECT_EQ(r.ledCount(), 2);
  EXPECT_EQ(r.led(2), buttons[1].get());
  // The row ends before takt04, and the step is shared out over the two LEDs found: 1000 / 2 =
  // 500.
  EXPECT_EQ(r.step(), 500.0) << "no tempo: one sweep a second";
}

TEST_F(BarRulerTest, SameLedTwiceRepaintsNothing) {
  MCTaktleiste& r = ruler(16, 120);
  r.PlayMeExtern(0.25, 4);
  EXPECT_EQ(paints(), 1);
  // 0.3 / 4 * 16 = 1.2 is still LED 2, so the ruler has nothing to paint.
  r.PlayMeExtern(0.3, 4);
  EXPECT_EQ(paints(), 1);
  r.PlayMeExtern(0.5, 4);
  EXPECT_EQ(paints(), 3) << "one LED darkened, one lit";
  EXPECT_EQ(lit(), std::vector<int>{3});
  EXPECT_TRUE(master.commands.empty()) << "LEDs are painted silently";
}

TEST_F(BarRulerTest, ZeroBarLengthChangesNothing) {
  MCTaktleiste& r = ruler(16, 120);
  r.StartMe(0);
  // A bar length of 0 has no fraction to compute, so the call must end before it touches the LED
  // or the running flag.
  r.PlayMeExtern(1, 0);
  EXPECT_EQ(r.litLed(), 0);
  EXPECT_TRUE(r.running()) << "the running flag keeps its value";
}

TEST_F(BarRulerTest, AfterStopTheNextStepLightsItsLed) {
  MCTaktleiste& r = ruler(16, 120);
  r.PlayMeExtern(1.0, 4);  // LED 5
  ASSERT_EQ(lit(), std::vector<int>{5});
  r.StopMe();
  EXPECT_TRUE(lit().empty());
  // StopMe has to forget the lit number too. If it stayed at 5, this step would count as the same
  // LED and the row would remain dark.
  r.PlayMeExtern(1.0, 4);
  EXPECT_EQ(lit(), std::vector<int>{5});
}

TEST_F(BarRulerTest, StartTakesTheClockWhenStoppedAndTheArgumentWhenStarted) {
  MCTaktleiste& r = ruler(16, 120);
  EXPECT_EQ(r.StartMe(5000), int32_t(kStart));
  EXPECT_EQ(r.StartMe(0), 0);
  r.StopMe();
  EXPECT_FALSE(r.running());
  plat::clock::advance(3);
  EXPECT_EQ(r.StartMe(5000), int32_t(kStart + 3));
}

TEST_F(BarRulerTest, TempoChangesKeepTheLedOfTheElapsedSteps) {
  MCTaktleiste& r = ruler(16, 120);
  r.StartMe(0);
  at(1000);
  ASSERT_EQ(lit(), std::vector<int>{9});
  // Eight steps have passed, so the start must move back to 8 * 250 = 2000 ms before now. With the
  // old start, 1000 / 250 = 4 would throw the light back to LED 5.
  r.SetBPMZahl(60);
  EXPECT_EQ(r.step(), 250.0);
  at(1000);
  EXPECT_EQ(lit(), std::vector<int>{9});
  at(1249);
  EXPECT_EQ(lit(), std::vector<int>{9});
  at(1250);
  EXPECT_EQ(lit(), std::vector<int>{10});
  at(2000);
  ASSERT_EQ(lit(), std::vector<int>{13});
  // Twelve steps of 250 ms have passed by now; at 125 ms they become 1500 ms, so the next LED is
  // due one new step later, at 2125.
  r.SetBPMZahl(120);  // the second change measures from the current position too
  at(2000);
  EXPECT_EQ(lit(), std::vector<int>{13});
  at(2125);
  EXPECT_EQ(lit(), std::vector<int>{14});
}

TEST_F(BarRulerTest, TempoZeroKeepsTheStepAndTheLed) {
  MCTaktleiste& r = ruler(16, 120);
  r.StartMe(0);
  at(700);
  ASSERT_EQ(lit(), std::vector<int>{6});
  // 700 / 125 = 5.6 means LED 6. A tempo of 0 is stored, but a ruler that already has a step keeps
  // it and does not change to one sweep a second.
  r.SetBPMZahl(0);
  EXPECT_EQ(r.bpm(), 0);
  EXPECT_EQ(r.step(), 125.0);
  at(700);
  EXPECT_EQ(lit(), std::vector<int>{6});
}

TEST_F(BarRulerTest, StoppedRulerTakesTheNewStepOnly) {
  MCTaktleiste& r = ruler(16, 120);
  r.SetBPMZahl(240);
  EXPECT_EQ(r.step(), 62.5);
  EXPECT_EQ(r.startTime(), 0);
}

TEST_F(BarRulerTest, ARowWithoutLedsLightsNothingAnywhere) {
  MCTaktleiste& r = ruler(0, 120);
  // With no LEDs there is nothing to share the bar between, so the step is 0 and PlayMe must not
  // divide by it.
  EXPECT_EQ(r.step(), 0.0);
  r.StartMe(0);
  at(500);
  EXPECT_EQ(r.litLed(), 0);
  r.PlayMeExtern(-1e-18, 4);
  // The number is noted although no LED stands behind it, so the calls below must cope with a null
  // LED.
  EXPECT_EQ(r.litLed(), 1);
  r.PlayElement(7);
  r.SetBPMZahl(90);
  r.StopMe();
  EXPECT_EQ(r.led(1), nullptr);
}

TEST_F(BarRulerTest, StartAheadOfTheClockStillLightsAnLedOfTheRow) {
  MCTaktleiste& r = ruler(16, 120);
  r.StartMe(0);
  r.StartMe(int32_t(kStart + 130));  // started: the argument is the new start
  // The clock is 130 ms before the start, which counts as 2000 - 130 = 1870 ms into a sweep: 1870
  // / 125 = 14.96, LED 15.
  at(0);
  EXPECT_EQ(lit(), std::vector<int>{15});
}

TEST_F(BarRulerTest, PlayElementLightsThatLedOnce) {
  MCTaktleiste& r = ruler(8, 120);
  r.PlayElement(3);
  r.PlayElement(3);
  EXPECT_EQ(lit(), std::vector<int>{3});
  r.PlayElement(12);
  EXPECT_TRUE(lit().empty()) << "a number past the row darkens the lit LED and lights nothing";
}

TEST_F(BarRulerTest, NeverHitAndForwardsNoDrop) {
  MCTaktleiste& r = ruler(4, 120);
  r.BLeft = 0;
  r.BWidth = 100;
  r.BHeight = 100;
  r.ActivateDragDrop(true);
  // The point lies inside the rectangle set above, so the refusal comes from the ruler and not
  // from a miss.
  EXPECT_FALSE(r.MausDownCheck(5, 5, 1, 0));
  r.UniversalObjectBefehl("OLEDragDrop", {skin::Variant("data")});
  EXPECT_TRUE(master.events.empty());
  // Unloading also drops the links to the LEDs; the buttons themselves belong to the fixture and
  // live on.
  r.UnloadAll();
  EXPECT_EQ(r.led(1), nullptr);
}

}  // namespace
