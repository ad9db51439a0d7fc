/*
 * Tests how MCPlayerControl makes the buttons of a transport act on each other. A test registers
 * buttons with the master, builds a group whose specials name them, pushes one button and compares
 * the commands sent and the states left behind. The group looks its members up by name while it is
 * made, so buttons have to exist before it. Pushing a member can push others through the group,
 * and their commands go out before the member's own. Further tests cover the nesting limit, the
 * start time and unloading.
 */
#include "skin/elements/MCPlayerControl.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/clock/Clock.h"
#include "skin/elements/MCButton.h"
#include "skin/elements/MCCommon.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

constexpr int32_t P = ElementState::Passive;
constexpr int32_t A = ElementState::Active;

// A transport of buttons named after their specials ("PLAY", "STOP", ...),
// each sending its own name as command, and the group binding them.
class PlayerControlTest : public ::testing::Test, protected testsupport::ElementWorld<FakeAppMaster, FakeCanvas> {
 protected:
  PlayerControlTest() : ElementWorld({.clockStart = 7000}) {}

  // Takes the button class as a parameter so that a test can put in one with altered behaviour.
  // The name serves as element name and as command, which lets sent() be read as a list of button
  // names.
  template <class Button = MCButton>
  Button& button(const std::string& name, const std::string& modes, int32_t state = P) {
    MCTransferbutton record = testsupport::elementRecord(
        {.name = name, .subtype = "BUTTON " + modes, .function = name, .place = plat::Rect::fromSize(10, 10, 20, 20)});
    record.state = state == A ? "Active" : "Passive";
    std::unique_ptr<Button> b;
    Button& ref = make(b, record, int32_t(buttons.size()) + 1);
    // The master gets a plain pointer for the lookup by name; ownership moves to the buttons map
    // on the next line.
    master.elements[name] = b.get();
    buttons[name] = std::move(b);
    return ref;
  }
  MCPlayerControl& group(const std::vector<std::string>& slots) {
    MCTransferbutton record = testsupport::elementRecord(
        {.name = "MA_PLAYERCONTROL", .subtype = "PLAYERCONTROL", .place = plat::Rect::fromSize(0, 0, 200, 100)});
    // Key and value are the same text: the slot "PLAY" is bound to the element named "PLAY".
    for (const auto& s : slots) record.AddSpecial(s, s);
    return create(player, record, 0);
  }
  // Throws for a button that was not made, and relies on the button having a state at all.
  int32_t state(const std::string& name) { return *buttons.at(name)->BStatus(); }
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const auto& c : master.commands) out.push_back(c.befehl);
    return out;
  }

  // Declared before the group, so the group is destroyed first, while the buttons it points to
  // still exist.
  std::map<std::string, std::unique_ptr<MCButton>> buttons;
  std::unique_ptr<MCPlayerControl> player;
};

struct Member {
  std::string slot;
  // Follows "BUTTON " in the subtype and decides what a push does: "on off" toggles the state,
  // while "push" alone does not turn the button on.
  std::string modes;
  int32_t state;
};

struct CascadeCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::vector<Member> members;
  std::string clicked;
  std::vector<std::string> commands;  // in the order they go out
  // Lists just the members worth checking; one left out is not compared.
  std::map<std::string, int32_t> finalStates;
};

class PlayerCascade : public PlayerControlTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(PlayerCascade, CommandOrderAndFinalStates) {
  const CascadeCase& c = GetParam();
  std::vector<std::string> slots;
  for (const Member& m : c.members) {
    // All buttons are made before the group, which binds only what it finds at that moment.
    button(m.slot, m.modes, m.state);
    slots.push_back(m.slot);
  }
  group(slots);
  // Stands for the user's click, the one push from which the whole cascade starts.
  buttons.at(c.clicked)->PushMe(true);
  EXPECT_EQ(sent(), c.commands);
  for (const auto& [name, expected] : c.finalStates) EXPECT_EQ(state(name), expected) << name;
}

const std::string kOnOff = "on off";

// A command goes out after everything its push set off. In StopWhilePlaying the click turns STOP
// on and the group releases PLAY. That release pushes STOP again, which sends the first STOP and
// turns it off. PLAY then sends its own command, and the clicked STOP sends last, which leaves
// both passive. In RecordOffPushesStop the pushed STOP turns on, but PLAY is already passive and
// sends nothing.
INSTANTIATE_TEST_SUITE_P(Interplay, PlayerCascade,
                         ::testing::Values(
                             // The user stops a playing transport: play is released (and its
                             // release pushes stop once more); the clicked stop's command goes last.
                             CascadeCase{
                                 "StopWhilePlaying",
                                 {{"PLAY", kOnOff, A}, {"STOP", kOnOff, P}, {"LOOP", kOnOff, P}, {"RECORD", kOnOff, P}},
                                 "STOP",
                                 {"STOP", "PLAY", "STOP"},
                                 {{"PLAY", P}, {"STOP", P}, {"LOOP", P}, {"RECORD", P}}},
                             // Stop while play and loop are on: loop's release must not switch
                             // play on again, so the transport ends stopped.
                             CascadeCase{"StopWhilePlayingAndLooping",
                                         {{"PLAY", kOnOff, A}, {"STOP", kOnOff, P}, {"LOOP", kOnOff, A}},
                                         "STOP",
                                         {"STOP", "PLAY", "LOOP", "STOP"},
                                         {{"PLAY", P}, {"STOP", P}, {"LOOP", P}}},
                             CascadeCase{"PlayReleasedPushesStop",
                                         {{"PLAY", kOnOff, A}, {"STOP", kOnOff, P}},
                                         "PLAY",
                                         {"STOP", "PLAY"},
                                         {{"PLAY", P}, {"STOP", A}}},
                             CascadeCase{"PlaySwitchedOnMovesNothing",
                                         {{"PLAY", kOnOff, P}, {"STOP", kOnOff, P}},
                                         "PLAY",
                                         {"PLAY"},
                                         {{"PLAY", A}, {"STOP", P}}},
                             CascadeCase{"StopThatDoesNotTurnOnMovesNothing",
                                         {{"PLAY", kOnOff, A}, {"STOP", "push", P}},
                                         "STOP",
                                         {"STOP"},
                                         {{"PLAY", A}}},
                             CascadeCase{"RecordOnWhilePlayPassiveStartsPlay",
                                         {{"PLAY", kOnOff, P}, {"STOP", kOnOff, P}, {"RECORD", kOnOff, P}},
                                         "RECORD",
                                         {"PLAY", "RECORD"},
                                         {{"PLAY", A}, {"RECORD", A}, {"STOP", P}}},
                             CascadeCase{"RecordOnWhilePlayingMovesNothing",
                                         {{"PLAY", kOnOff, A}, {"STOP", kOnOff, P}, {"RECORD", kOnOff, P}},
                                         "RECORD",
                                         {"RECORD"},
                                         {{"PLAY", A}, {"RECORD", A}}},
                             CascadeCase{"RecordOffPushesStop",
                                         {{"PLAY", kOnOff, P}, {"STOP", "on push", P}, {"RECORD", kOnOff, A}},
                                         "RECORD",
                                         {"STOP", "RECORD"},
                                         {{"RECORD", P}, {"STOP", A}, {"PLAY", P}}},
                             CascadeCase{"LoopOnWhilePlayPassiveStartsPlay",
                                         {{"PLAY", kOnOff, P}, {"STOP", kOnOff, P}, {"LOOP", kOnOff, P}},
                                         "LOOP",
                                         {"PLAY", "LOOP"},
                                         {{"PLAY", A}, {"LOOP", A}}},
                             CascadeCase{"LoopOffWhilePlayPassiveStartsPlayToo",
                                         {{"PLAY", kOnOff, P}, {"STOP", kOnOff, P}, {"LOOP", kOnOff, A}},
                                         "LOOP",
                                         {"PLAY", "LOOP"},
                                         {{"PLAY", A}, {"LOOP", P}}},
                             CascadeCase{"LoopWhilePlayingMovesNothing",
                                         {{"PLAY", kOnOff, A}, {"STOP", kOnOff, P}, {"LOOP", kOnOff, P}},
                                         "LOOP",
                                         {"LOOP"},
                                         {{"PLAY", A}, {"LOOP", A}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerControlTest, SlotsOutsideTheInterplaySendOnlyTheirOwnCommand) {
  for (const char* slot : {"FIRSTPOSITION", "REWIND", "FORWARD", "LASTPOSITION", "PAUSE"}) {
    SCOPED_TRACE(slot);
    // Commands of the previous slot would otherwise be counted in this round.
    master.commands.clear();
    buttons.clear();
    button("PLAY", kOnOff, P);
    button("STOP", kOnOff, P);
    // The button does turn on when pushed, so the lack of any reaction comes from its slot and not
    // from its mode.
    button(slot, "on push", P);
    group({"PLAY", "STOP", slot});
    buttons.at(slot)->PushMe(true);
    EXPECT_EQ(sent(), std::vector<std::string>{slot});
    EXPECT_EQ(state("PLAY"), P);
    EXPECT_EQ(state("STOP"), P);
  }
}

// The owner doing its stop button's work itself shows the button pushed:
// no command goes out and the group's play and loop keep their state.
TEST_F(PlayerControlTest, AShownPushSendsNothingAndMovesNoMember) {
  button("PLAY", kOnOff, A);
  button("STOP", "on push", P);
  button("LOOP", kOnOff, A);
  group({"PLAY", "STOP", "LOOP"});
  // A real push that turns STOP on would release PLAY and LOOP, so their unchanged state shows
  // that the group was not told.
  buttons.at("STOP")->ShowPushed();
  EXPECT_EQ(sent(), std::vector<std::string>{});
  EXPECT_EQ(state("STOP"), A) << "lit until the tick releases it";
  EXPECT_EQ(state("PLAY"), A);
  EXPECT_EQ(state("LOOP"), A);
}

TEST_F(PlayerControlTest, MembersAreBoundOnlyWhenTheyAreButtonsMadeBeforeTheGroup) {
  button("PLAY", kOnOff, A);
  MCCommon notAButton;
  // An element is registered under this name, but it is no button, so the slot stays empty just
  // like one whose name is unknown.
  master.elements["LOOP"] = &notAButton;
  MCPlayerControl& g = group({"PLAY", "STOP", "LOOP", "RECORD"});
  button("STOP", kOnOff, P);  // its record follows the group's
  EXPECT_EQ(g.member(MCPlayerControl::Play), buttons.at("PLAY").get());
  for (int32_t slot : {MCPlayerControl::Stop, MCPlayerControl::Loop, MCPlayerControl::Record}) {
    EXPECT_EQ(g.member(slot), nullptr) << slot;
  }
  // isBound tells whether the group's specials name the slot, not whether a button was found for
  // it. STOP is named but has no member; PAUSE is not named.
  EXPECT_TRUE(g.isBound(MCPlayerControl::Stop));
  EXPECT_FALSE(g.isBound(MCPlayerControl::Pause));

  // STOP turns on here, which would release the playing PLAY if the group knew the button.
  buttons.at("STOP")->PushMe(true);
  EXPECT_EQ(sent(), std::vector<std::string>{"STOP"}) << "the late member reports to no group";
  EXPECT_EQ(state("PLAY"), A);
  // Releasing PLAY makes the group push its stop member. That slot is empty, so only PLAY's own
  // command is added.
  buttons.at("PLAY")->PushMe(true);
  EXPECT_EQ(sent(), (std::vector<std::string>{"STOP", "PLAY"})) << "the empty stop slot is pushed as nothing";
}

// A member whose state reads alternately active and passive makes stop and
// play push each other without end; the group stops nesting instead.
class FlickeringButton : public MCButton {
 public:
  using MCButton::BStatus;
  std::optional<int32_t> BStatus() override {
    // The first read answers active, the second passive and so on, whatever the button was really
    // set to.
    flip_ = !flip_;
    return flip_ ? A : P;
  }

 private:
  bool flip_ = false;
};

TEST_F(PlayerControlTest, CircularCascadesAreBounded) {
  button<FlickeringButton>("PLAY", kOnOff, P);
  // With "on" and no "off", another push does not turn STOP off, so nothing in the button itself
  // ends the circle.
  button("STOP", "on", P);
  group({"PLAY", "STOP"});
  buttons.at("STOP")->PushMe(true);
  EXPECT_FALSE(master.commands.empty());
  // Allows two commands per nesting level, one from STOP and one from PLAY, and one more for the
  // click itself.
  EXPECT_LE(master.commands.size(), std::size_t(2 * MCPlayerControl::kMaxCascadeDepth + 1));
  EXPECT_EQ(master.commands.back().befehl, "STOP") << "the clicked member still sends its command last";
}

TEST_F(PlayerControlTest, TheGroupIsNeverHitAndSendsNothingOfItsOwn) {
  button("PLAY", kOnOff, P);
  MCPlayerControl& g = group({"PLAY"});
  // The point 50, 50 lies inside the group's 200 x 100 rectangle, so the answer false does not
  // come from a miss.
  EXPECT_FALSE(g.MausDownCheck(50, 50, 1, 0));
  EXPECT_FALSE(g.MausMoveCheck(50, 50));
  EXPECT_FALSE(g.MausUpCheck(50, 50));
  // A push toggles the group's own state between active and passive, without a command and without
  // touching its members.
  g.PushMe(true);
  EXPECT_EQ(g.BStatus(), A);
  g.PushMe(true);
  EXPECT_EQ(g.BStatus(), P);
  EXPECT_TRUE(master.commands.empty());
  EXPECT_EQ(state("PLAY"), P);
}

TEST_F(PlayerControlTest, StartTimeTakesTheClockFirstAndTheArgumentAfter) {
  MCPlayerControl& g = group({});
  // The first start after creation returns the clock, 7000, and ignores the argument. A second
  // start without a stop in between returns the argument, 5000.
  EXPECT_EQ(g.StartMe(5000), 7000);
  EXPECT_EQ(g.StartMe(5000), 5000);
  // Stopping makes the next start read the clock again, which has moved on by 10 to 7010.
  g.StopMe();
  plat::clock::advance(10);
  EXPECT_EQ(g.StartMe(5000), 7010);
}

TEST_F(PlayerControlTest, UnloadDropsTheMembers) {
  button("PLAY", kOnOff, A);
  MCPlayerControl& g = group({"PLAY"});
  // Unloading clears both the bound members and the specials that named them; the PLAY button
  // itself belongs to the fixture and stays.
  g.UnloadAll();
  EXPECT_EQ(g.member(MCPlayerControl::Play), nullptr);
  EXPECT_EQ(g.GetSpecialValue("PLAY"), "");
}

}  // namespace
