// The XY pad: value mapping and clamping, knobs held on the pad, the mouse's
// reports, the specials and keyboard steps, and painting.
#include "skin/elements/MCTimeAndTune.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "skin/elements/TimeAndTuneForm.h"
#include "support/kit/elements/ElementWorld.h"

namespace {

namespace gui = plat::gui;

struct Pair {
  double x, y;
};

class TimeAndTuneTest : public ::testing::Test, protected testsupport::ElementWorld<> {
 protected:
  void SetUp() override {
    master.scenes["FXBOX"] = 2;
    record = testsupport::elementRecord({.name = "FX_TIMEANDTUNE",
                                         .subtype = "TIMEANDTUNE",
                                         .scene = "FXBOX",
                                         .place = plat::Rect::fromSize(40, 30, 200, 100),
                                         .specials = {{"minX", "0"},
                                                      {"maxX", "1000"},
                                                      {"minY", "-12"},
                                                      {"maxY", "12"},
                                                      {"SLIDERWIDTH", "10"},
                                                      {"SLIDERHEIGHT", "10"},
                                                      {"STARTWERTX", "500"},
                                                      {"STARTWERTY", "0"}}});
  }

  // A new pad made from the record, not yet painted.
  MCTimeAndTune& make() { return ElementWorld::make(pad, record, 9); }
  MCTimeAndTune& build() {
    make().Paint();
    master.events.clear();
    return *pad;
  }
  TimeAndTuneForm& form() { return pad->pad(); }
  // Knob 1's centre in pad pixels.
  plat::Point centre(int32_t knob = 1) {
    int32_t l = 0, t = 0, w = 0, h = 0;
    EXPECT_TRUE(form().knobRect(knob, l, t, w, h));
    return {l + (w + 1) / 2, t + (h + 1) / 2};
  }
  Pair values(int32_t knob = 1) {
    Pair p{};
    pad->GetTTValues(p.x, p.y, knob);
    return p;
  }
  // The pairs reported to the engine, in order.
  std::vector<Pair> reports(const char* name = "SliderChanged") {
    std::vector<Pair> out;
    for (const auto& e : master.events) {
      EXPECT_EQ(e.name, name);
      EXPECT_EQ(skin::valueAt(e.values, 0).text(), "9");
      out.push_back({skin::valueAt(e.values, 1).number(), skin::valueAt(e.values, 2).number()});
    }
    return out;
  }
  // Moves the mouse there, then presses or releases `button` (none: 0).
  void mouse(plat::Point screen, int button, bool down) {
    if (screen.x != ws->cursorPos().x || screen.y != ws->cursorPos().y || !button) ws->injectMouseMove(screen);
    if (button) ws->injectMouseButton(button, down);
    ws->processPendingMessagesOnce();
  }

  MCTransferbutton record;
  std::unique_ptr<MCTimeAndTune> pad;
};

}  // namespace

TEST_F(TimeAndTuneTest, ValuesMapToTheKnobCentreAndAreHeldToTheLimits) {
  build();
  struct Case {
    double x, y;
    plat::Point centre;
    Pair read;  // the quantised pair read back
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case c :
       {Case{500, 0, {100, 50}, {500, 0}}, Case{0, -12, {0, 100}, {0, -12}}, Case{1000, 12, {200, 0}, {1000, 12}},
        Case{250, 6, {50, 25}, {250, 6}}, Case{333, 0, {67, 50}, {335, 0}},  // 66.6 pixels
        Case{502.5, 0, {100, 50}, {500, 0}},                                 // 100.5 pixels: halves go to even
        Case{-300, -40, {0, 100}, {0, -12}},   // below the limits: the left and bottom edges
        Case{5000, 99, {200, 0}, {1000, 12}},  // above them: the right and top edges
        Case{1e300, -1e300, {200, 100}, {1000, -12}},
        Case{nan, 12, {200, 0}, {1000, 12}}}) {  // no number: x keeps the last centre
    pad->SetTTValues(c.x, c.y, 1);
    const plat::Point got = centre();
    EXPECT_EQ(got.x, c.centre.x) << c.x << "," << c.y;
    EXPECT_EQ(got.y, c.centre.y) << c.x << "," << c.y;
    const Pair read = values();
    EXPECT_DOUBLE_EQ(read.x, c.read.x) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(read.y, c.read.y) << c.x << "," << c.y;
  }
  EXPECT_TRUE(master.events.empty());  // placing by value is silent
}

TEST_F(TimeAndTuneTest, PromilleAndPercentPlaceAndReadKnobOne) {
  build();
  int32_t px = 0, py = 0;
  pad->SetTTValuesByPromille(125, 135, 1);  // centre (25, 86.5 -> 86)
  pad->GetTTValuesByPromille(px, py, 1);
  EXPECT_EQ(px, 125);
  EXPECT_EQ(py, 140);
  pad->GetTTValuesByPercent(px, py, 1);
  EXPECT_EQ(px, 12);  // 12.5 to even
  EXPECT_EQ(py, 14);
  pad->SetTTValuesByPromille(-500, 4000, 1);
  pad->GetTTValuesByPromille(px, py, 1);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 1000);

  record.AddSpecial("SLIDERNUMBER", "2");
  build();
  pad->SetTTValues(500, 0, 2);
  pad->SetTTValuesByPercent(30, 70, 2);  // the percent form always moves knob 1
  pad->GetTTValuesByPercent(px, py, 1);
  EXPECT_EQ(px, 30);
  EXPECT_EQ(py, 70);
  EXPECT_EQ(centre(2).x, 100);
}

TEST_F(TimeAndTuneTest, KnobsAreHeldOnThePadWhenMovedPastItsEdges) {
  build();
  // Knob 1 starts centred at (100, 50); its corner is at (95, 45).
  struct Case {
    const char* name;
    bool press;  // SetSliderTo, otherwise SetSliderToMove
    int32_t dx, dy;
    plat::Point centre;
    Pair reported;
  };
  for (const Case c :
       {Case{"drag right", false, 500, 0, {200, 50}, {1000, 0}}, Case{"drag left", false, -500, 0, {0, 50}, {0, 0}},
        Case{"drag up", false, 0, -500, {100, 0}, {500, 12}}, Case{"drag down", false, 0, 500, {100, 100}, {500, -12}},
        Case{"drag inside", false, 20, -10, {120, 40}, {600, 2.4}},
        Case{"press right", true, 500, 0, {200, 50}, {1000, 0}},
        Case{"press down", true, 0, 500, {100, 100}, {500, -12}},
        // A press keeps the knob's corner on the pad.
        Case{"press left", true, -500, 0, {5, 50}, {25, 0}}, Case{"press up", true, 0, -500, {100, 5}, {500, 10.8}}}) {
    pad->SetTTValues(500, 0, 1);
    master.events.clear();
    if (c.press)
      form().SetSliderTo(c.dx, c.dy, 1);
    else
      form().SetSliderToMove(c.dx, c.dy, 1);
    EXPECT_EQ(centre().x, c.centre.x) << c.name;
    EXPECT_EQ(centre().y, c.centre.y) << c.name;
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u) << c.name;
    EXPECT_NEAR(r[0].x, c.reported.x, 1e-9) << c.name;
    EXPECT_NEAR(r[0].y, c.reported.y, 1e-9) << c.name;
  }
}

TEST_F(TimeAndTuneTest, TheMouseMovesTheKnobsAndEveryStepIsReported) {
  build();
  // The pad window lies at (40, 30) in the scene, which is at the screen's corner.
  const int ox = 40, oy = 30;
  mouse({ox + 100, oy + 50}, gui::button::Left, true);  // on knob 1's centre
  mouse({ox + 150, oy + 25}, 0, false);                 // drag
  mouse({ox + 150, oy + 25}, 0, false);                 // a step that does not move still reports
  mouse({ox + 390, oy + 25}, 0, false);                 // far past the right edge
  mouse({ox + 390, oy + 25}, gui::button::Left, false);
  const auto r = reports();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_DOUBLE_EQ(r[0].x, 500);
  EXPECT_DOUBLE_EQ(r[1].x, 750);
  EXPECT_DOUBLE_EQ(r[1].y, 6);
  EXPECT_DOUBLE_EQ(r[2].x, 750);
  EXPECT_DOUBLE_EQ(r[3].x, 1000);
  EXPECT_EQ(centre().x, 200);

  // The right button on the bare pad moves knob 1 as well; a drag with both
  // buttons held moves nothing.
  master.events.clear();
  mouse({ox + 20, oy + 80}, gui::button::Right, true);
  const auto right = reports();
  ASSERT_EQ(right.size(), 1u);
  EXPECT_DOUBLE_EQ(right[0].x, 100);
  EXPECT_DOUBLE_EQ(right[0].y, -7.2);
  ws->injectMouseButton(gui::button::Left, true);
  ws->processPendingMessagesOnce();
  master.events.clear();
  mouse({ox + 60, oy + 80}, 0, false);
  EXPECT_TRUE(master.events.empty());
  EXPECT_EQ(centre().x, 20);
}

TEST_F(TimeAndTuneTest, NoTouchTakesNoMouseWork) {
  struct Case {
    const char* value;
    bool noTouch;
  };
  for (const Case c : {Case{"TRUE", true}, Case{"true", true}, Case{"yes", false}, Case{"1", false}}) {
    record.UnloadAll();
    record.AddSpecial("maxX", "1000");
    record.AddSpecial("NOTOUCH", c.value);
    build();
    EXPECT_EQ(pad->noTouch(), c.noTouch) << c.value;
    const plat::Point before = centre();
    form().padMouseDown(gui::button::Left, 10, 10);
    form().padMouseMove(gui::button::Left, 20, 10);
    form().knobMouseDown(1, gui::button::Left, 0, 0);
    EXPECT_EQ(master.events.empty(), c.noTouch) << c.value;
    EXPECT_EQ(centre().x == before.x, c.noTouch) << c.value;
  }
}

TEST_F(TimeAndTuneTest, KnobCountAndUnknownKnobs) {
  record.AddSpecial("SLIDERNUMBER", "0");
  build();
  EXPECT_EQ(pad->knobCount(), 0);
  EXPECT_NE(form().hwnd(), 0u);
  EXPECT_TRUE(ws->isVisible(form().hwnd()));
  EXPECT_EQ(ws->parent(form().hwnd()), scene);
  // With no knob a shortcut or a drag still reports the last pair.
  pad->ShortcutEvent("PLUSX", 0, 0, 0, 0);
  form().SetSliderToMove(5, 5, 1);
  ASSERT_EQ(master.events.size(), 2u);
  EXPECT_EQ(master.events[0].name, "sliderchanged");
  EXPECT_EQ(master.events[1].name, "SliderChanged");

  record.AddSpecial("SLIDERNUMBER", "23");
  build();
  EXPECT_EQ(form().knobCount(), 23);
  for (int32_t k : {1, 12, 23}) EXPECT_TRUE(ws->isVisible(form().knobWindow(k))) << k;
  // Every knob is first placed with its corner on the start values, in pixels.
  EXPECT_EQ(centre(23).x, 505);
  pad->SetTTValues(1000, 12, 23);
  pad->SetTTValues(0, -12, 24);  // no such knob: nothing moves
  pad->SetTTValues(0, -12, 0);
  EXPECT_EQ(centre(23).x, 200);
  EXPECT_EQ(centre(1).x, 100);
}

TEST_F(TimeAndTuneTest, ShortcutsStepKnobOneAndReportItsPair) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> specials;
    const char* message;
    Pair expected;
  };
  // Knob 1 starts at (500, 0): promille (500, 500) on the 200 x 100 pad.
  const std::vector<Case> cases{
      {{}, "maxx", {1000, 0}},
      {{}, "MINY", {500, -12}},
      {{}, "MINX", {0, 0}},
      {{}, "MAXY", {500, 12}},
      {{{"SHORTCUTPLUSSTEPX", "10"}, {"SHORTCUTPLUSSTEPXPROMILLE", "50"}}, "PLUSX", {550, 0}},
      {{{"SHORTCUTPLUSSTEPXPROMILLE", "50"}, {"SHORTCUTPLUSSTEPX", "10"}}, "PLUSX", {510, 0}},
      {{{"SHORTCUTMINUSSTEPY", "6"}}, "MINUSY", {500, -6}},
      {{{"SHORTCUTMINUSSTEPYPROMILLE", "250"}}, "MINUSY", {500, -6}},
      {{{"SHORTCUTPLUSSTEPY", "x"}}, "PLUSY", {500, 0}},    // no number: no step
      {{}, "PLUSX", {500, 0}},                              // no step: knob stays, still reported
      {{{"SHORTCUTMINUSSTEPX", "900"}}, "MINUSX", {0, 0}},  // held to the pad
      {{}, "NEUTRAL", {0, 0}},
      {{{"SHORTCUTNEUTRALVALUEX", "250"}, {"SHORTCUTNEUTRALVALUEY", "6"}}, "NEUTRAL", {250, 6}},
      {{{"SHORTCUTNEUTRALVALUEXPROMILLE", "100"}, {"SHORTCUTNEUTRALVALUEYPROMILLE", "750"}}, "NEUTRAL", {100, 6}},
      {{{"SHORTCUTNEUTRALVALUEXPROMILLE", "100"}, {"SHORTCUTNEUTRALVALUEY", "-6"}}, "NEUTRAL", {100, -6}},
      {{{"SHORTCUTNEUTRALVALUEY", "6"}}, "NEUTRALY", {500, 6}},
      {{{"SHORTCUTNEUTRALVALUEX", "250"}, {"SHORTCUTNEUTRALVALUEXPROMILLE", "900"}}, "NEUTRALX", {900, 0}},
  };
  for (const Case& c : cases) {
    record.UnloadAll();
    for (auto [k, v] : {std::pair{"minX", "0"},
                        {"maxX", "1000"},
                        {"minY", "-12"},
                        {"maxY", "12"},
                        {"SLIDERWIDTH", "10"},
                        {"SLIDERHEIGHT", "10"},
                        {"STARTWERTX", "500"},
                        {"STARTWERTY", "0"}})
      record.AddSpecial(k, v);
    for (auto [k, v] : c.specials) record.AddSpecial(k, v);
    build();
    pad->ShortcutEvent(c.message, 0, 0, 0, 0);
    const auto r = reports("sliderchanged");
    ASSERT_EQ(r.size(), 1u) << c.message;
    EXPECT_NEAR(r[0].x, c.expected.x, 1e-9) << c.message << " " << (c.specials.empty() ? "" : c.specials[0].first);
    EXPECT_NEAR(r[0].y, c.expected.y, 1e-9) << c.message << " " << (c.specials.empty() ? "" : c.specials[0].first);
  }
  pad->ShortcutEvent("SIDEWAYS", 0, 0, 0, 0);
  EXPECT_EQ(reports("sliderchanged").size(), 1u);  // an unknown message sends nothing
}

TEST_F(TimeAndTuneTest, PaintLeavesTheKnobsWhereTheyWereMoved) {
  build();
  EXPECT_EQ(centre().x, 100);  // the start values, on the first paint
  form().SetSliderToMove(50, 0, 1);
  pad->Paint();
  EXPECT_EQ(centre().x, 150);
  EXPECT_EQ(reports().size(), 1u);  // the drag's report only

  // A program that placed knob 1 before the first paint keeps its place.
  make().SetTTValues(250, 6, 1);
  pad->Paint();
  EXPECT_EQ(centre().x, 50);
  EXPECT_EQ(centre().y, 25);
}

TEST_F(TimeAndTuneTest, DropsOnThePadGoOnOnlyWhileDragAndDropIsOn) {
  struct Drops : ComObjectContract {
    std::vector<std::string> names;
    skin::Variant Universalereignis(const std::string& name, const skin::VariantList& values) override {
      names.push_back(name + "," + std::to_string(int(skin::valueAt(values, 4).number())) + "," +
                      std::to_string(int(skin::valueAt(values, 5).number())));
      return skin::Variant::empty();
    }
  } drops;
  facade.ComObject = &drops;
  build();
  ws->injectDrop({40 + 10, 30 + 20}, "/tmp/a.wav");  // on the bare pad
  ws->processPendingMessagesOnce();
  EXPECT_TRUE(drops.names.empty());
  pad->ActivateDragDrop(true);
  ws->injectDrop({40 + 10, 30 + 20}, "/tmp/a.wav");
  ws->injectDrop({40 + 101, 30 + 52}, "/tmp/a.wav");  // on knob 1, whose corner is at (95, 45)
  ws->processPendingMessagesOnce();
  EXPECT_EQ(drops.names, (std::vector<std::string>{"OLEDragDrop,10,20", "OLEDragDrop,6,7"}));
  EXPECT_TRUE(master.events.empty());
}

TEST_F(TimeAndTuneTest, ALineJoinsTheKnobsWhenTheSkinAsksForIt) {
  const plat::Pixel green = plat::fromColorref(0x00FF00);
  auto linePixels = [&] {
    ws->processPendingMessagesOnce();
    const plat::Surface* s = ws->surface(form().hwnd());
    int n = 0;
    for (int y = 0; y < s->height(); ++y)
      for (int x = 0; x < s->width(); ++x) n += s->at(x, y) == green;
    return n;
  };
  record.AddSpecial("SLIDERNUMBER", "3");
  build();
  EXPECT_EQ(linePixels(), 0);

  record.AddSpecial("LINECOLOR", "&H00FF00");
  build();
  pad->SetTTValues(0, 0, 1);     // centre (0, 50)
  pad->SetTTValues(500, 0, 2);   // centre (100, 50)
  pad->SetTTValues(1000, 0, 3);  // centre (200, 50)
  EXPECT_EQ(linePixels(), 200);
  // Moved again, the old line is gone and the new one stands.
  pad->SetTTValues(500, 12, 2);  // centre (100, 0)
  const plat::Surface* s = ws->surface(form().hwnd());
  linePixels();
  EXPECT_NE(s->at(150, 50), green);
  EXPECT_EQ(s->at(50, 25), green);
}
