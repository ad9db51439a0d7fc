// The scratch window's cursor line, offsets and live steps, and the
// turntable's angle mapping, grab, release, value members and rotation.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/MCToolBox2.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/gui/WindowSystem.h"
#include "platform/media/WaveFile.h"
#include "platform/scratch/Scratch.h"
#include "skin/elements/turntable/MCTurnTable.h"
#include "skin/elements/turntable/qb_Scratch.h"
#include "support/world/HeadlessWorld.h"

namespace {

// Tests two separate elements. The scratch window runs in a headless window system, where the
// tests press, move and drop on it and read back its cursor line, the pointer and the files it
// writes; Owner stands in for the element around it and notes the calls it gets. The offset
// arithmetic and the movement parser need no window and are called directly. The turntable is
// tested as a bare object with its geometry filled in by hand, and a fake clock drives its
// rotation.
struct Owner : ElementControl {
  std::vector<std::string> calls;
  skin::Variant UniversalObjectBefehl(const std::string& name, const skin::VariantList& values) override {
    calls.push_back(name + " " + (values.empty() || !values[0].isText() ? std::string() : values[0].text()));
    return {};
  }
};

// Members are built in the order they are declared, so the world exists before SetUp creates the
// window in it, and it is destroyed after the others.
class ScratchWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::scratch::reset();
    owner.BLeft = 100;
    owner.BTop = 50;
    owner.BWidth = 400;
    owner.BHeight = 100;
    window = std::make_unique<qb_Scratch>();
    window->CreateElement(&owner, nullptr, nullptr, &tools, "");
  }
  // The window goes first, while its owner, its tools and the world are still there; the scratch
  // state is reset once no window uses it.
  void TearDown() override {
    window.reset();
    plat::scratch::reset();
  }
  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Empty};
  Owner owner;
  MCToolBox2 tools;
  std::unique_ptr<qb_Scratch> window;
};

// The line starts at half of 400. Leaving the panel brings it in again on the other side, and the
// pointer is carried along: 405 becomes 5 and -1 becomes 399. The right edge itself, 400, still
// counts as inside and stays, while 800 wraps to 0.
TEST_F(ScratchWindow, TheLineStartsInTheMiddleAndWrapsRoundWithThePointer) {
  EXPECT_EQ(window->GetScratchFadenPos(), 200);
  const plat::Rect r = world.ws().windowRect(window->hwnd());
  struct Case {
    int32_t x;
    int32_t line;
    bool pointerMoved;
  };
  for (const Case c : {Case{405, 5, true}, Case{400, 400, false}, Case{-1, 399, true}, Case{-400, 0, true},
                       Case{800, 0, true}, Case{250, 250, false}}) {
    // Parks the pointer away from the panel, so that a move which must not touch it can be told
    // from one that sets it.
    world.ws().setCursorPos({1, 1});
    window->mouseDown(200);
    window->mouseMove(c.x, 20, true);
    EXPECT_EQ(window->GetScratchFadenPos(), c.line) << c.x;
    const plat::Point expected = c.pointerMoved ? plat::Point{r.left + c.line, r.top + 20} : plat::Point{1, 1};
    EXPECT_EQ(world.ws().cursorPos().x, expected.x) << c.x;
    EXPECT_EQ(world.ws().cursorPos().y, expected.y) << c.x;
    window->mouseUp(c.line, 20);
  }
}

// The last argument of mouseMove tells whether the left button is down. Once a move comes with it
// up, the drag is over, and a later move with the button down doesn't revive it; that takes a new
// mouseDown.
TEST_F(ScratchWindow, AMoveWithTheLeftButtonUpEndsTheDragWithoutMovingTheLine) {
  window->mouseDown(120);  // any button moves the line
  EXPECT_EQ(window->GetScratchFadenPos(), 120);
  window->mouseMove(300, 10, false);
  EXPECT_EQ(window->GetScratchFadenPos(), 120);
  window->mouseMove(310, 10, true);  // the drag has ended
  EXPECT_EQ(window->GetScratchFadenPos(), 120);
}

// The scene around the panel takes or refuses a drop with its word; as an
// element event it would end unheard.
TEST_F(ScratchWindow, ADropOnTheWindowIsLeftToTheSceneAroundIt) {
  world.ws().show(window->hwnd(), true);
  const plat::Rect r = world.ws().windowRect(window->hwnd());
  world.ws().injectDrop({r.left + 10, r.top + 10}, "/tmp/kick.wav");
  world.ws().processPendingMessagesOnce();
  // The message after << is evaluated just when the check fails, that is when there is a call to
  // show, so calls[0] never reads an empty list.
  EXPECT_TRUE(owner.calls.empty()) << owner.calls[0];
}

TEST_F(ScratchWindow, AMissingSampleChangesNothing) {
  EXPECT_EQ(window->LoadSample("C:\\nothing.wav"), -1);
  EXPECT_EQ(window->waveLength(), 0);
}

// A scratch saved over an earlier file replaces it only with a whole
// rendering: one that fails (a full disk, no movement to render) answers so
// and leaves the earlier file byte for byte.
TEST_F(ScratchWindow, ASaveThatFailsLeavesTheEarlierFile) {
  plat::media::Pcm16 wave;
  wave.rate = 44100;
  wave.channels = 2;
  // One second of stereo: 44100 frames of two samples.
  wave.samples.assign(2 * 44100, 1000);
  ASSERT_TRUE(plat::media::writeWaveFile("C:\\kick.wav", wave));
  ASSERT_TRUE(plat::files::writeAll("C:\\moves.flo", "QSCRATCH 1\r\n0 5\r\n200 -20\r\n"));
  ASSERT_EQ(window->LoadSample("C:\\kick.wav"), 0);
  const std::string target = "C:\\my scratch.wav", earlier = "the person's earlier scratch";
  const struct {
    const char* name;
    const char* movement;
    int64_t room;  // what the disk takes; -1: all
    bool saved;
  } cases[] = {
      {"a full disk", "C:\\moves.flo", 0, false},
      {"no movement recorded", "C:\\none.flo", -1, false},
      {"saved", "C:\\moves.flo", -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same earlier file, because the one that succeeds replaces it. This
    // write needs the disk without a limit, so the budget has to be back at -1 by then.
    ASSERT_TRUE(plat::files::writeAll(target, earlier));
    window->SetFloFile(c.movement);
    // The limit covers the save alone and is lifted straight after it, before the checks and the
    // next case use the disk.
    plat::files::setWriteBudget(c.room);
    const bool saved = window->SaveScratch(target);
    plat::files::setWriteBudget(-1);
    EXPECT_EQ(saved, c.saved);
    std::string now;
    ASSERT_TRUE(plat::files::readAll(target, now));
    EXPECT_EQ(now == earlier, !c.saved);
  }
}

// 200 is half of the width 400, and half of 1000 is 500; the save start lies 4 below that. A width
// of 0 gives 0 instead of a division by zero. 70000 * 70000 is 4,900,000,000, more than 32 bits
// hold.
TEST(ScratchArithmetic, OffsetsAndLiveStepsFollowTheLine) {
  EXPECT_EQ(qb_Scratch::saveStart(200, 1000, 400), 496);
  EXPECT_EQ(qb_Scratch::liveStartOffset(200, 1000, 400), 44096);
  EXPECT_EQ(qb_Scratch::saveStart(200, 1000, 0), 0);
  EXPECT_EQ(qb_Scratch::liveStartOffset(70000, 70000, 400), 0);  // past 32 bits
  // The three positions differ by whole lengths of 2000, so 3000 and -1000 both come round to 1000
  // and give the same line.
  for (int32_t x : {1000, 3000, -1000}) EXPECT_EQ(qb_Scratch::liveLine(x, 2000, 1000, 0.25, 400), 300) << x;
  EXPECT_EQ(plat::scratch::AWaveDauer("C:\\missing.wav"), 0);
}

// Times may not be negative or run backwards, but positions may be negative. The other bad texts
// lack the header, lack a number, or have a letter after one.
TEST(ScratchMovement, OnlyAWellFormedMovementFileIsRead) {
  std::vector<plat::scratch::MovementStep> steps;
  EXPECT_TRUE(plat::scratch::parseMovement("QSCRATCH 1\r\n0 5\r\n10 -20\r\n", steps));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1].ms, 10);
  EXPECT_EQ(steps[1].x, -20);
  for (const char* bad :
       {"", "0 5\n", "QSCRATCH 1\n5\n", "QSCRATCH 1\n10 1\n5 1\n", "QSCRATCH 1\n1 2x\n", "QSCRATCH 1\n-1 2\n"})
    EXPECT_FALSE(plat::scratch::parseMovement(bad, steps)) << bad;
}

// ---------------------------------------------------------------- turntable

class TestTable : public MCTurnTable {
 public:
  // Sets the fields directly instead of building from a record. The centre is relative to the box,
  // so (100, 100) in a box at (100, 100) is (200, 200) in the scene. With 36 phases a picture
  // stands for 10 degrees.
  TestTable(int32_t start, int32_t range, int32_t sense) {
    BLeft = 100;
    BTop = 100;
    BWidth = 200;
    BHeight = 200;
    BSubTyp = "TURNTABLE";
    centerX_ = 100;
    centerY_ = 100;
    startAngle_ = start;
    range_ = range;
    sense_ = sense;
    fields.ScrollerMin = 0;
    fields.ScrollerMax = 1000;
    MBMPhasesValue = 36;
  }
};

// The value is the share of the range passed since the start angle, times 1000: angle 180 with
// start 45 and range 270 gives 135 / 270, so 500. Angles before the range give the minimum and
// those after it the maximum. The centre has no direction and gives 0.
TEST(Turntable, TheAngleAroundTheCentreGivesTheValue) {
  struct Case {
    int32_t start, range, sense;
    int32_t x, y;
    int32_t value;
  };
  // The centre is at (200, 200); angles run clockwise from straight down.
  const Case cases[] = {
      {0, 360, 1, 300, 200, 750},              // right
      {0, 360, 1, 200, 100, 500},              // up
      {0, 360, 1, 100, 200, 250},              // left
      {0, 360, 1, 200, 300, 0},                // down
      {0, 360, 1, 200, 200, 0},                // the centre
      {45, 270, 1, 200 - 50, 200 + 87, 0},     // angle 30: before the range
      {45, 270, 1, 200 + 50, 200 + 87, 1000},  // angle 330: after it
      {45, 270, 1, 200 - 70, 200 + 70, 0},     // angle 45: the start
      {45, 270, 1, 200, 100, 500},             // angle 180
      {0, 360, 0, 300, 200, 0},                // no sense: always 0
  };
  for (const Case& c : cases) {
    TestTable t(c.start, c.range, c.sense);
    EXPECT_EQ(t.GetValueByPromille(c.x, c.y), c.value) << c.start << " " << c.range << " " << c.x << "," << c.y;
  }
}

// Straight left is angle 90, a quarter of the turn, hence 250. The offset makes up for where the
// pointer took hold, so the picture doesn't jump; the release puts both value and offset back to
// 0.
TEST(Turntable, TheGrabKeepsThePictureAndTheReleaseSpringsBack) {
  TestTable t(0, 360, 1);
  EXPECT_TRUE(t.MausDownCheck(150, 200, 1, 0));  // straight left of the centre
  EXPECT_EQ(t.phasenOffsetValue(), -8);
  t.DoScrollControl(150, 200);
  EXPECT_EQ(t.GetScrollerByValue(), 250);
  EXPECT_FALSE(t.MausDownCheck(100, 200, 1, 0));  // on the border: not inside
  t.MausUpCheck(0, 0);
  EXPECT_EQ(t.GetScrollerByValue(), 0);
  EXPECT_EQ(t.phasenOffsetValue(), 0);
}

// A full turn stays at the top, so 1000 and -1000 both give 1000, not 0. Beyond that the value
// wraps: 1500 gives 500 and -1 gives 999. 150 percent is the same as 1500 per mille.
TEST(Turntable, PerMilleAndPercentWrapRound) {
  TestTable t(0, 360, 1);
  struct Case {
    int32_t set;
    double value;
  };
  for (const Case c : {Case{1500, 500}, Case{-1, 999}, Case{-1000, 1000}, Case{1000, 1000}, Case{250, 250}}) {
    t.SetScrollerByPromille(c.set, true, false);
    EXPECT_EQ(t.GetScrollerByValue(), c.value) << c.set;
  }
  t.SetScrollerByPercent(150, true, false);
  EXPECT_EQ(t.GetScrollerByValue(), 500);
}

// 33 turns a minute are 33 * 360 / 60 = 198 degrees a second, and 198 / 360 of 1000 is 550. The
// speed is given in thousandths of a turn, so 66000 is 66 a minute.
TEST(Turntable, TurningByItselfAt33TurnsAMinute) {
  testsupport::HeadlessWorld world{5000};
  TestTable t(0, 360, 1);
  EXPECT_FALSE(t.DoPlayControl());  // not turning: nothing
  t.StartPlaying(0);
  EXPECT_TRUE(t.Playing().value_or(false));
  plat::clock::advance(1000);
  EXPECT_TRUE(t.DoPlayControl());
  EXPECT_DOUBLE_EQ(t.GetScrollerByValue(), 550);  // 198 degrees
  // The angle reached so far has to be kept from here. Counting the whole second at the new speed
  // would give 396 degrees, which is 36, and the value would jump from 550 to 100.
  t.SetSpeed(66000);                              // twice as fast from here: the angle stays
  EXPECT_TRUE(t.DoPlayControl());
  EXPECT_DOUBLE_EQ(t.GetScrollerByValue(), 550);
  plat::clock::advance(500);
  t.DoPlayControl();
  // Half a second at 66 adds another 198 degrees: 396 wraps to 36, so the value is 100.
  EXPECT_DOUBLE_EQ(t.GetScrollerByValue(), 1000.0 * ((198 + 198) % 360) / 360);
  t.StopPlaying();
  EXPECT_EQ(t.GetScrollerByValue(), 0);
  EXPECT_FALSE(t.DoPlayControl());
}

}  // namespace
