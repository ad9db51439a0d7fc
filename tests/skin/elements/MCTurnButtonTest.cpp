/*
 * Tests a rotary knob from pointer to picture. The pointer's offset from the centre becomes an
 * angle, the angle a per mille of the configured arc, and that number the scroller value, which is
 * sent with a command and picks one frame of a vertical strip. Each frame has its own red level,
 * so the canvas shows which one was drawn. Record fields are set before build(), which also
 * supplies the strip.
 */
#include "skin/elements/MCTurnButton.h"

#include <gtest/gtest.h>

#include "foundation/CF.h"
#include "skin/elements/MCButton.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

class KnobTest : public ::testing::Test, protected testsupport::ElementWorld<FakeAppMaster, FakeCanvas> {
 protected:
  KnobTest() { canvas = FakeCanvas(300, 300); }
  void SetUp() override {
    testsupport::addPictures(bitmaps, {"knob"}, "MBM");
    record = testsupport::elementRecord({.name = "FX_PITCH",
                                         .subtype = "TURNER",
                                         .function = "Pitch",
                                         .place = plat::Rect::fromSize(100, 100, 41, 41),
                                         .passive = "knob"});
    record.Phases = 4;
  }

  // Clears the specials of an earlier call first, so that a loop over cases does not pile them up;
  // fields such as max that a test has set stay in force. The strip's 164 rows must match the
  // record's four phases.
  MCTurnButton& build(std::vector<std::pair<std::string, std::string>> specials) {
    record.UnloadAll();
    for (const auto& [k, v] : specials) record.AddSpecial(k, v);
    make(knob, record, 4);
    // Four frames of 41 x 41, frame i coloured rgb(i, 0, 0).
    plat::Surface frames(41, 4 * 41);
    for (int y = 0; y < 4 * 41; ++y)
      for (int x = 0; x < 41; ++x) frames.set(x, y, plat::rgb(uint8_t(y / 41), 0, 0));
    knob->knobBitmap()->AdoptPixels(std::move(frames));
    knob->knobBitmap()->BMPheight = 4 * 41;
    return *knob;
  }
  // The promille a pointer in a direction from the centre (120, 120) selects.
  int32_t at(MCTurnButton& k, const char* direction) {
    const std::string d = direction;
    const int x = d == "left" ? 100 : d == "right" ? 140 : 120;
    const int y = d == "up" ? 100 : d == "down" ? 140 : 120;
    return k.GetValueByPromille(x, y);
  }
  int shownFrame() const { return int((canvas.surface.at(120, 120) >> 16) & 0xFF); }

  MCTransferbutton record;
  std::unique_ptr<MCTurnButton> knob;
};

}  // namespace

TEST_F(KnobTest, Angles) {
  struct Case {
    int dx, dy;
    double angle;
  };
  // Degrees run clockwise from straight down, with y growing downwards: left is 90, up 180, right
  // 270. The centre has no direction and gives -1.
  for (const Case c : {Case{0, 5, 0}, Case{-5, 0, 90}, Case{0, -5, 180}, Case{5, 0, 270}, Case{0, 0, -1},
                       Case{-5, 5, 45}, Case{-5, -5, 135}, Case{5, -5, 225}, Case{5, 5, 315}})
    EXPECT_NEAR(MCTurnButton::AngleFromCenter(c.dx, c.dy), c.angle, 0.01) << c.dx << "," << c.dy;
}

TEST_F(KnobTest, ArcsToPerMille) {
  struct Case {
    const char* name;
    const char* sense;
    const char* start;
    const char* range;
    const char* direction;
    int32_t promille;
  };
  // Clockwise, the result is the angle less the start, divided by the range: left is (90 - 45) /
  // 270, or 167 per mille. An arc that crosses straight down needs a full turn added, so left from
  // 225 is (90 + 360 - 225) / 270, or 833.
  const Case cases[] = {
      {"clockwise 45/270, left", "1", "45", "270", "left", 167},
      {"clockwise 45/270, up", "1", "45", "270", "up", 500},
      {"clockwise 45/270, right", "1", "45", "270", "right", 833},
      {"clockwise 45/270, down (before the start)", "1", "45", "270", "down", 0},
      {"clockwise 0/270, down", "1", "0", "270", "down", 0},
      {"crossing 225/270, right", "1", "225", "270", "right", 167},
      {"crossing 225/270, down", "1", "225", "270", "down", 500},
      {"crossing 225/270, left", "1", "225", "270", "left", 833},
      {"crossing 225/270, up (outside)", "1", "225", "270", "up", 0},
      {"counter-clockwise 315/-270, right", "-1", "315", "-270", "right", 167},
      {"counter-clockwise 315/-270, up", "-1", "315", "-270", "up", 500},
      {"counter-clockwise 315/-270, left", "-1", "315", "-270", "left", 833},
      {"counter-clockwise 315/-270, down", "-1", "315", "-270", "down", 1000},
      {"no sense", "0", "45", "270", "up", 0},
      {"the centre itself", "1", "45", "270", "centre", 0},
      // A sense against the range's sign stays inside 0 .. 1000.
      {"clockwise with a negative range", "1", "45", "-270", "up", 0},
      {"counter-clockwise with a positive range", "-1", "45", "270", "up", 0},
      {"counter-clockwise with a positive range, before the start", "-1", "45", "270", "down", 1000},
  };
  for (const auto& c : cases) {
    MCTurnButton& k =
        build({{"Sense", c.sense}, {"StartAngle", c.start}, {"Range", c.range}, {"centerx", "20"}, {"Centery", "20"}});
    EXPECT_EQ(at(k, c.direction), c.promille) << c.name;
  }
}

TEST_F(KnobTest, BetweenDownAnd45DegreesGivesZeroAndAfterTheEndFullValue) {
  MCTurnButton& k =
      build({{"Sense", "1"}, {"StartAngle", "45"}, {"Range", "270"}, {"centerx", "20"}, {"Centery", "20"}});
  // The offset (-1, 20) lies at about 3 degrees, short of the start at 45; (1, 20) lies at about
  // 357, past the end at 315.
  EXPECT_EQ(k.GetValueByPromille(119, 140), 0);     // just clockwise of straight down
  EXPECT_EQ(k.GetValueByPromille(121, 140), 1000);  // just before straight down
}

TEST_F(KnobTest, DragSendsEveryPassAndDrawsTheFrame) {
  MCTurnButton& k =
      build({{"Sense", "1"}, {"StartAngle", "45"}, {"Range", "270"}, {"centerx", "20"}, {"Centery", "20"}});
  ASSERT_TRUE(k.MausDownCheck(110, 110, 1, 0));
  k.DoScrollControl(120, 100);  // straight up
  k.DoScrollControl(120, 100);
  EXPECT_EQ(k.GetScrollerByValue(), 500);
  // Four frames have three steps between them, so 500 per mille gives 1.5, cut to frame 1.
  EXPECT_EQ(shownFrame(), 1);
  k.DoScrollControl(140, 140);
  EXPECT_EQ(k.GetScrollerByValue(), 1000);
  EXPECT_EQ(shownFrame(), 3);
  std::vector<std::string> sent;
  for (const auto& c : master.commands) sent.push_back(c.scrollerValue);
  // The press at 135 degrees would select 333, yet the first entry is 0: pressing sends the value
  // as it stands, and the drag changes it. The repeated 500 shows that an unmoved pointer sends
  // again.
  EXPECT_EQ(sent, (std::vector<std::string>{"0", "500", "500", "1000"}));
  EXPECT_FALSE(k.MausDownCheck(100, 110, 1, 0)) << "the border is outside";
}

TEST_F(KnobTest, KnobOnAnotherRangeDrawsInsideItsStrip) {
  // The mouse stores per mille in the value; on a range of 0 .. 100 that reads
  // as up to 10000 per mille, which still draws the last frame.
  record.max = 100;
  MCTurnButton& k =
      build({{"Sense", "1"}, {"StartAngle", "45"}, {"Range", "270"}, {"centerx", "20"}, {"Centery", "20"}});
  k.DoScrollControl(120, 100);
  EXPECT_EQ(k.GetScrollerByValue(), 500);
  EXPECT_EQ(k.GetScrollerByPromille(), 5000);
  // Without a limit, 5000 per mille would ask for frame 15; the last frame, 3, starts at row 123.
  EXPECT_EQ(shownFrame(), 3);
  EXPECT_EQ(k.knobBitmap()->BMPTop, 3 * 41);
}

TEST_F(KnobTest, MasterSwitchedOnAfterTheKnobsCommand) {
  const MCTransferbutton masterRecord =
      testsupport::elementRecord({.name = "FX_ON", .subtype = "BUTTON on off", .function = "On"});
  MCButton masterButton;
  masterButton.CreateElement(argsFor(masterRecord, 0));
  masterButton.buttonlocked(true);  // the knob does not ask
  master.elements["FX_ON"] = &masterButton;
  MCTurnButton& k = build({{"MASTER", "FX_ON"}});
  k.MausDownCheck(110, 110, 1, 0);
  ASSERT_EQ(master.commands.size(), 2u);
  EXPECT_EQ(master.commands[0].befehl, "Pitch");
  EXPECT_EQ(master.commands[1].befehl, "On");
  // The master is on by now, so the second press adds one command instead of two.
  k.MausDownCheck(110, 110, 1, 0);
  EXPECT_EQ(master.commands.size(), 3u);
}

TEST_F(KnobTest, PersistedValueAndSetters) {
  record.Persistent = "Preset";
  record.StartWert = 250;
  MCTurnButton& k = build({});
  EXPECT_EQ(store.GetPersistantValue("FX_PITCH", 1), "250");
  // 150 percent is held at the top of the range, and the -4 below at its bottom. With true as the
  // second argument nothing is sent; with false one command goes out.
  k.SetScrollerByPercent(150, true, false);
  EXPECT_EQ(k.GetScrollerByValue(), 1000);
  EXPECT_TRUE(master.commands.empty());
  k.SetScrollerByValue(-4, false, false);
  EXPECT_EQ(k.GetScrollerByValue(), 0);
  EXPECT_EQ(master.commands.size(), 1u);
  // StartWert is still 250 in the record, so the 0 has to come from what the setter above left in
  // the store.
  EXPECT_EQ(build({}).GetScrollerByValue(), 0) << "the stored value wins at the next start";
}
