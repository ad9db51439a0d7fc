/*
 * Checks who a radio group takes as its current member after creation, a press, a silent state
 * change and while it runs as a light. The buttons are made first and entered in master.elements,
 * since the group's specials know them just by name. Tests then act on a button or on the group
 * and compare the button states, the current number and the commands the fake master recorded.
 */
#include "skin/elements/MCRADIOGROUP.h"

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "skin/elements/MCButton.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

class RadioTest : public ::testing::Test, protected testsupport::ElementWorld<FakeAppMaster, FakeCanvas> {
 protected:
  RadioTest() : ElementWorld({.clockStart = 5000}) {}

  MCButton& button(const std::string& name, const std::string& state = "", int32_t index = 0) {
    MCTransferbutton record = testsupport::elementRecord(
        {.name = name, .subtype = "BUTTON on", .function = name + "_cmd", .place = plat::Rect::fromSize(0, 0, 10, 10)});
    record.state = state;
    // Taken before emplace_back grows the vector, so the first button gets number 1, while
    // buttons[] and state() count from 0.
    const int32_t at = index ? index : int32_t(buttons.size()) + 1;
    make(buttons.emplace_back(), record, at);
    master.elements[name] = buttons.back().get();
    return *buttons.back();
  }
  MCRADIOGROUP& group(std::vector<std::pair<std::string, std::string>> specials) {
    const MCTransferbutton record =
        testsupport::elementRecord({.name = "GR_GROUP", .subtype = "RADIOGROUP", .specials = std::move(specials)});
    return create(radio, record, 0);
  }
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const auto& c : master.commands) out.push_back(c.befehl);
    return out;
  }
  int32_t state(int i) const { return *buttons[std::size_t(i)]->BStatus(); }

  std::vector<std::unique_ptr<MCButton>> buttons;
  std::unique_ptr<MCRADIOGROUP> radio;
};

}  // namespace

TEST_F(RadioTest, MembersUpToTheFirstMissingNumber) {
  button("A");
  button("B");
  button("D");
  // There is no member03, so D, listed as member04, is not taken. The keys match in either case.
  MCRADIOGROUP& g = group({{"member01", "A"}, {"MEMBER02", "B"}, {"member04", "D"}});
  EXPECT_EQ(g.memberCount(), 2);
  EXPECT_EQ(g.current(), 1) << "no member active: member 1 becomes active";
  EXPECT_EQ(state(0), 2);
  EXPECT_TRUE(master.commands.empty()) << "silently";
}

TEST_F(RadioTest, TwoActiveMembersTheHigherIsCurrent) {
  button("A", "Active");
  button("B", "active");
  MCRADIOGROUP& g = group({{"member01", "A"}, {"member02", "B"}});
  EXPECT_EQ(g.current(), 2);
  EXPECT_EQ(state(0), 2) << "the group only ever switches off its current member";
}

TEST_F(RadioTest, MisnamedMemberStillLeavesADefaultSelection) {
  button("B");
  // The unknown name still uses up number 1, so B is member 2 and the default selection passes
  // over the empty place.
  MCRADIOGROUP& g = group({{"member01", "TYPO"}, {"member02", "B"}});
  EXPECT_EQ(g.memberCount(), 2);
  EXPECT_EQ(g.current(), 2);
  EXPECT_EQ(state(0), 2);
}

TEST_F(RadioTest, PushSwitchesTheMasterOnAndThePreviousMemberOff) {
  button("A");
  button("B");
  MCButton& masterButton = button("MASTER");
  MCRADIOGROUP& g = group({{"member01", "A"}, {"member02", "B"}, {"MASTER", "MASTER"}});
  ASSERT_EQ(g.current(), 1);
  // The point 5, 5 lies in the 10 by 10 rectangle that all these buttons share; which one is
  // pressed depends on the object called.
  buttons[1]->MausDownCheck(5, 5, 1, 0);
  EXPECT_EQ(sent(), (std::vector<std::string>{"MASTER_cmd", "B_cmd"})) << "the master's command first";
  EXPECT_EQ(*masterButton.BStatus(), 2);
  EXPECT_EQ(state(0), 0);
  EXPECT_EQ(state(1), 2);
  EXPECT_EQ(g.current(), 2);
  buttons[1]->PushMe();  // the active member again: it stays, nothing changes
  EXPECT_EQ(state(1), 2);
  EXPECT_EQ(g.current(), 2);
}

TEST_F(RadioTest, LockedMasterIsLeftAlone) {
  button("A");
  button("B");
  MCButton& masterButton = button("MASTER");
  masterButton.buttonlocked(true);
  group({{"member01", "A"}, {"member02", "B"}, {"MASTER", "MASTER"}});
  // B still sends its own command, but the lock keeps the group from switching the master on, so
  // MASTER_cmd does not go out.
  buttons[1]->PushMe();
  EXPECT_EQ(*masterButton.BStatus(), 0);
  EXPECT_EQ(sent(), (std::vector<std::string>{"B_cmd"}));
}

TEST_F(RadioTest, SilentSetByAFeature) {
  button("A");
  button("B");
  button("C");
  MCButton& masterButton = button("MASTER");
  MCRADIOGROUP& g = group({{"member01", "A"}, {"member02", "B"}, {"member03", "C"}, {"MASTER", "MASTER"}});
  // With false no command is sent, yet the group must still follow: C becomes current and A goes
  // dark. The master stays off, unlike after a press.
  buttons[2]->SetElementState(2, false);
  EXPECT_EQ(g.current(), 3);
  EXPECT_EQ(state(0), 0);
  EXPECT_EQ(*masterButton.BStatus(), 0);
  EXPECT_TRUE(master.commands.empty());
}

TEST_F(RadioTest, RunningLight) {
  for (const char* n : {"A", "B", "C", "D"}) button(n);
  MCRADIOGROUP& g = group({{"member01", "A"}, {"member02", "B"}, {"member03", "C"}, {"member04", "D"}});
  g.PlayMe();  // no step period: nothing moves, nothing is divided
  EXPECT_EQ(g.current(), 1);
  g.StepPeriod = 250;
  g.StartMe(0);
  std::vector<int32_t> lit;
  // Each turn reads before it advances the clock, so PlayMe sees 0, 250, 500, 750 and 1000 ms
  // since the start; 1000 / 250 = 4 steps leads past member 4 back to member 1.
  for (int step = 0; step < 5; ++step) {
    g.PlayMe();
    lit.push_back(g.current());
    plat::clock::advance(250);
  }
  EXPECT_EQ(lit, (std::vector<int32_t>{1, 2, 3, 4, 1}));
  EXPECT_EQ(state(0), 2);
  EXPECT_EQ(state(3), 0);
  g.StopMe();
  EXPECT_EQ(state(0), 0);
  EXPECT_TRUE(master.commands.empty());
}
