// The step-matrix element: what it takes from its record, the hit tests at
// the cell edges, clicks and drag painting with their matrix events, the cell
// painter's rules, ties, accents and slides, and the playhead with its clock.
#include <gtest/gtest.h>

#include "DrumMatrixFixture.h"

using namespace matrixtest;

namespace {

// Drives a step matrix through presses, drags, shortcuts and playhead calls, then compares cell
// values, matrix events and canvas pixels with what is expected. Tests that change the record do
// so after fresh() and before build(), since build() hands the record to a new element. Reading
// events() also empties the list, so each look covers just what happened since the last one. Cell
// values are sums of bits: 1 note, 4 tie, 8 accent, 16 slide up, 32 slide down. The clock is a
// fake that stands still until a test sets it.
class DrumMatrix : public DrumMatrixFixture {};

// With INTEGRAL the width is shared out in full, 410 / 16 = 25.625; without it a cell gets whole
// pixels, 25, and 10 stay over at the right. A step is a quarter of a beat, 60000 / bpm / 4: 120
// gives 125 ms and 100 gives 150 ms. No tempo gives a step of 0.
TEST_F(DrumMatrix, GridAndSettingsFromTheRecord) {
  struct Case {
    const char* name;
    int32_t width;
    Specials specials;
    double appTempo;
    int32_t columns;
    double cellWidth;
    int32_t bpm;
    double stepMs;
    bool accent;
  };
  const Case cases[] = {
      {"whole cells", 400, {}, 0, 16, 25.0, 0, 0, false},
      {"a strip at the right stays outside the grid", 410, {}, 0, 16, 25.0, 0, 0, false},
      {"integral cells are fractional", 410, {{"INTEGRAL", "true"}}, 0, 16, 25.625, 0, 0, false},
      {"key without case", 400, {{"elements_x", "8"}}, 0, 8, 50.0, 0, 0, false},
      {"a count that is no number", 400, {{"Elements_X", "abc"}}, 0, 0, 0.0, 0, 0, false},
      {"tempo from the special", 400, {{"BPM", "120"}}, 0, 16, 25.0, 120, 125.0, false},
      {"the application's tempo first", 400, {{"BPM", "120"}}, 100, 16, 25.0, 100, 150.0, false},
      {"accent TRUE in any case", 400, {{"accent", "True"}}, 0, 16, 25.0, 0, 0, true},
      {"accent 1 is not TRUE", 400, {{"accent", "1"}}, 0, 16, 25.0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    // Has to stand between the two calls: fresh() puts the width back to 400, and build() passes
    // the record on to the element.
    record.width = c.width;
    // build() puts Elements_X 16 in front unless that exact spelling is among the specials. In the
    // lower-case row the record therefore gets 16 first and 8 after it, and the 8 columns show
    // that the later entry wins whatever its case.
    MCDrumMatrix& m = build(c.specials, c.appTempo);
    EXPECT_EQ(m.columns(), c.columns);
    EXPECT_DOUBLE_EQ(m.cellWidth(), c.cellWidth);
    EXPECT_EQ(m.bpm(), c.bpm);
    EXPECT_DOUBLE_EQ(m.stepMs(), c.stepMs);
    EXPECT_EQ(m.accentOn(), c.accent);
  }
}

// The start state is found from the record's word without regard to case, and an empty word gives
// 0. The flag noEndConnect stays off when it comes as a special and changes through SetValue.
TEST_F(DrumMatrix, StartStateAndNoEndConnect) {
  for (const auto& [word, state] :
       {std::pair{"activerollover", 3}, std::pair{"Invisible", 0}, std::pair{"PassiveRollover", 1}, std::pair{"", 0}}) {
    fresh();
    record.state = word;
    EXPECT_EQ(build({{"noEndConnect", "TRUE"}}).BStatus(), state) << word;
    EXPECT_FALSE(matrix->noEndConnect) << "the special does nothing";
  }
  // This is still the matrix from the last turn of the loop, with the flag off. The two spellings
  // show that SetValue ignores case too.
  matrix->SetValue("NOENDCONNECT", skin::Variant(true));
  EXPECT_TRUE(matrix->noEndConnect);
  matrix->SetValue("noEndConnect", skin::Variant(false));
  EXPECT_FALSE(matrix->noEndConnect);
}

TEST_F(DrumMatrix, AMissingGridNeverFails) {
  // Naming Elements_X here keeps build() from adding its own 16, so the -3 does reach the element
  // and has to end as 0 columns, not as a negative count.
  MCDrumMatrix& m = build({{"Elements_X", "-3"}});
  EXPECT_EQ(m.columns(), 0);
  // The press may count as inside the element or not; what must not happen is an inside press that
  // also sends an event. Because of the &&, events() is read just when the press was inside.
  EXPECT_FALSE(m.MausDownCheck(150, 15, 1, 0) && !events().empty());
  // These three calls carry no expectation: getting past them is the check, with no column to
  // draw, to light or to divide the bar by.
  m.Paint();
  m.PlayMeExtern(1.0, 4.0);
  m.PlayMe();
  EXPECT_EQ(m.GetMatrixElement(1, 1), 0);
  EXPECT_EQ(m.SetMatrixElement(1, 1, 1), 0);
}

// Which cell a press at scene x (y inside row 1) hits; 0 for none, -1 when
// the press is not even inside the element.
struct HitCase {
  int32_t x;
  int32_t column;
};

// With borders of 2 in a 25-pixel cell the offsets 2 to 23 hit. Cell 1 starts at 100, so 102 and
// 123 hit, while 124 to 126 fall on borders and 127 is cell 2. With fractional cells the fourth
// starts at 3 * 25.625 = 76.875, so offset 76 (x 176) is still cell 3 and 77 is cell 4.
TEST_F(DrumMatrix, HitTestsAtTheCellEdges) {
  struct Grid {
    const char* name;
    int32_t width;
    Specials specials;
    std::vector<HitCase> hits;
  };
  const Grid grids[] = {
      {"borders of 2 pixels",
       400,
       {{"Elementborder_Left", "2"}, {"Elementborder_right", "2"}},
       {{99, -1},
        {100, 0},
        {101, 0},
        {102, 1},
        {123, 1},
        {124, 0},
        {125, 0},
        {127, 2},
        {498, 16},
        {499, 0},
        {500, -1}}},
      {"fractional cells without borders", 410, {{"INTEGRAL", "TRUE"}}, {{176, 3}, {177, 4}, {228, 5}, {509, 16}}},
      // The 10-pixel strip right of the whole cells belongs to no cell: it
      // never gives a 17th column.
      {"whole cells with a strip left over", 410, {}, {{99, -1}, {100, 1}, {499, 16}, {500, 0}, {505, 0}, {509, 0}}},
  };
  for (const Grid& g : grids) {
    fresh();
    record.width = g.width;
    build(g.specials);
    for (const HitCase& h : g.hits) {
      SCOPED_TRACE(std::string(g.name) + ", x " + std::to_string(h.x));
      const bool inside = matrix->MausDownCheck(h.x, 15, 1, 0);
      EXPECT_EQ(inside, h.column >= 0);
      const Events e = events();
      if (h.column > 0) {
        EXPECT_EQ(e, (Events{{kIndex, h.column, 1, 1}}));
        EXPECT_EQ(matrix->currentX(), h.column);
        // Empties the cell again, because the next x may lie in the same one, as 102 and 123 do; a
        // second press there would toggle the note off and report 0 instead of 1. Setting a cell
        // this way sends no event that would spoil the next look.
        matrix->SetMatrixElement(h.column, 1, 0);
      } else {
        EXPECT_EQ(e, Events{});
      }
    }
  }
}

// The press decides the value for the whole drag: pressing an empty cell paints 1, pressing a
// filled one paints 0. Dragging writes that value over what is there instead of toggling cell by
// cell.
TEST_F(DrumMatrix, ClicksToggleAndDragsPaintThePressedValue) {
  build();
  click(2, 3);
  EXPECT_EQ(events(), (Events{{kIndex, 2, 3, 1}}));
  set(4, 3, 13);  // note, tie, accent
  set(5, 3, 9);
  for (int32_t x = 3; x <= 5; ++x) dragOver(x, 3);
  EXPECT_EQ(events(), (Events{{kIndex, 3, 3, 1}, {kIndex, 4, 3, 1}, {kIndex, 5, 3, 1}}));
  EXPECT_EQ(at(4, 3), 1) << "the tie and accent there are painted over";
  dragOver(5, 3);
  EXPECT_EQ(events(), Events{}) << "a cell already holding the value is not reported again";

  set(7, 3, 13);
  // 13 counts as filled, so the press clears note, tie and accent together and the drag goes on
  // with 0.
  click(7, 3);
  EXPECT_EQ(events(), (Events{{kIndex, 7, 3, 0}}));
  // Cells 4 and 5 hold notes from the first drag and are reported as they go. Cell 6 is empty
  // already, so it sends nothing.
  for (int32_t x = 4; x <= 6; ++x) dragOver(x, 3);
  EXPECT_EQ(events(), (Events{{kIndex, 4, 3, 0}, {kIndex, 5, 3, 0}}));
  EXPECT_EQ(at(6, 3), 0);
}

// notouch shuts out press, shortcut and drag, but not the program: SetMatrixElement still writes
// the note that the shortcut then has to leave at 1. The connect switch is on, so a missing switch
// can't be what stops the tie.
TEST_F(DrumMatrix, NoTouchIgnoresEveryInput) {
  build({{"notouch", "TRUE"}, {"connect", "TRUE"}});
  EXPECT_FALSE(matrix->MausDownCheck(150, 15, 1, 0));
  set(2, 1, 1);
  shortcut("connect", 2, 1);
  dragOver(3, 1);
  EXPECT_EQ(at(2, 1), 1);
  EXPECT_EQ(at(3, 1), 0);
  EXPECT_EQ(events(), Events{});
  EXPECT_TRUE(dragList.empty());
}

// Tie, accent and other marks live on a note; without bit 1 the cell falls back to 0. The rules
// work silently on values set from outside, but a note that monophone clears is reported, since
// the caller did not name that cell.
TEST_F(DrumMatrix, PainterRules) {
  build({{"monophone", "TRUE"}});
  set(3, 2, 2);
  EXPECT_EQ(at(3, 2), 0) << "a mark without a note is empty";
  set(3, 2, 8);
  EXPECT_EQ(at(3, 2), 0) << "an accent without a note is empty";
  set(3, 2, 9);
  EXPECT_EQ(at(3, 2), 9);
  set(3, 2, 3);
  EXPECT_EQ(at(3, 2), 3);
  EXPECT_EQ(events(), Events{});

  set(4, 5, 5);
  set(5, 5, 1);
  // Clearing 5 leaves the tie in 4 with nothing to lead to, so 4 drops from 5 to 1. That side
  // effect sends no event; the cleared cell alone is reported.
  click(5, 5);
  EXPECT_EQ(at(4, 5), 1) << "the tie into the cleared note goes";
  EXPECT_EQ(events(), (Events{{kIndex, 5, 5, 0}}));

  // Monophone: the column's other note goes first, reported before the click.
  set(7, 9, 1);
  events();
  click(7, 4);
  EXPECT_EQ(events(), (Events{{kIndex, 7, 9, 0}, {kIndex, 7, 4, 1}}));
  set(7, 2, 1);
  EXPECT_EQ(events(), (Events{{kIndex, 7, 4, 0}})) << "a value from outside is not reported, the note it clears is";
  // A repaint runs over the cells again and must find nothing to clear, or each redraw of the
  // scene would send events.
  matrix->Paint();
  EXPECT_EQ(events(), Events{}) << "one note a column stays as it is";
}

TEST_F(DrumMatrix, PicturesOfACell) {
  build({{"connect", "TRUE"},
         {"connectActive", "connectActive"},
         {"connectPassiveRollover", "connectPassiveRollover"},
         {"accentPassiveRollover", "accentPassiveRollover"},
         {"accentActive", "accentActive"}},
        0, true);
  // These replace the 25 x 10 pictures from build() with 5 x 5 ones. The mark then covers a corner
  // of the cell, and the note's own colour can be read beside it.
  give("connectActive", plat::Surface(5, 5, colour("connectActive")));
  give("connectPassiveRollover", plat::Surface(5, 5, colour("connectPassiveRollover")));
  set(3, 1, 1);
  EXPECT_EQ(shownAt(150, 15), colour("Active")) << "cell 3 drawn at left 150 from the picture's origin";
  EXPECT_EQ(shownAt(151, 11), colour("connectActive")) << "an untied note shows the tie end";
  set(3, 1, 5);
  EXPECT_EQ(shownAt(151, 11), colour("Active")) << "a tied note does not";
  set(3, 1, 9);  // accent, but the switch is off
  EXPECT_EQ(shownAt(160, 15), colour("Active"));
  // Under the playhead the accent picture appears though the accent switch is off, unlike in the
  // resting cell just before. x 174 is the cell's last pixel column, 150 + 24.
  matrix->PlayElement(3);
  EXPECT_EQ(shownAt(174, 15), colour("accentPassiveRollover")) << "under the playhead bits and pictures decide";
  set(3, 1, 0);
  EXPECT_EQ(shownAt(160, 15), colour("Passive"));
}

// The picture is as wide as the whole grid, so a cell has to copy its own stretch of it. Cell 3
// starts at 2 * 25.625 = 51.25, rounded to 51, and its 26 pixels fill x 151 to 176; 150 lies just
// outside.
TEST_F(DrumMatrix, FractionalCellsAreCutFromTheWholeGridPicture) {
  record.width = 410;
  pictureWidth = 410;
  build({{"INTEGRAL", "TRUE"}}, 0, true);
  plat::Surface grid(410, 160);
  // Writes each pixel's own x into its colour, so a colour read from the canvas tells which source
  // column was copied. Red holds x up to 255 and green counts the 256s: x 300 becomes (44, 1, 0).
  for (int x = 0; x < 410; ++x)
    for (int y = 0; y < 160; ++y) grid.set(x, y, plat::rgb(uint8_t(x % 256), uint8_t(x / 256), 0));
  give("Active", grid);
  set(3, 1, 1);
  EXPECT_EQ(shownAt(151, 12), plat::rgb(51, 0, 0)) << "left 151.25 rounded, source left 51";
  EXPECT_EQ(shownAt(176, 12), plat::rgb(76, 0, 0)) << "width 25.625 rounded to 26";
  EXPECT_EQ(shownAt(150, 12), plat::rgb(1, 2, 3));
}

// An event for the cell the shortcut changed ends with a kind: 1 connect, 2 accent, 4 slide up, 8
// slide down. Cells changed as a consequence are reported after it, without a kind. Accent on
// column 5 of the chain 3-4-5 walks back over the ties to column 3, where 5 + 8 = 13.
TEST_F(DrumMatrix, TiesAccentsAndSlides) {
  struct Case {
    const char* name;
    Specials specials;
    std::vector<std::pair<int32_t, int32_t>> row;  // column -> value before, in row 2
    const char* message;
    int32_t column;
    std::vector<std::pair<int32_t, int32_t>> after;
    Events sent;
  };
  const Specials all = {{"connect", "TRUE"}, {"accent", "TRUE"}, {"slideup", "TRUE"}, {"slidedown", "TRUE"}};
  const Case cases[] = {
      {"tie into a note", all, {{3, 1}, {4, 1}}, "connect", 3, {{3, 5}, {4, 1}}, {{kIndex, 3, 2, 5, 1}}},
      {"tie sets the next note",
       all,
       {{3, 1}},
       "CONNECT",
       3,
       {{3, 5}, {4, 1}},
       {{kIndex, 3, 2, 5, 1}, {kIndex, 4, 2, 1}}},
      {"accent goes to the head",
       all,
       {{3, 5}, {4, 5}, {5, 1}},
       "accent",
       5,
       {{3, 13}, {4, 5}, {5, 1}},
       {{kIndex, 3, 2, 13, 2}}},
      {"a tie takes the accent off what follows",
       all,
       {{3, 9}, {4, 9}},
       "connect",
       3,
       {{3, 13}, {4, 1}},
       {{kIndex, 3, 2, 13, 1}, {kIndex, 4, 2, 1}}},
      {"without the accent switch it stays",
       {{"connect", "TRUE"}},
       {{3, 9}, {4, 9}},
       "connect",
       3,
       {{3, 13}, {4, 9}},
       {{kIndex, 3, 2, 13, 1}}},
      {"slide up replaces slide down", all, {{3, 33}}, "Slideup", 3, {{3, 17}}, {{kIndex, 3, 2, 17, 4}}},
      {"slide down replaces slide up", all, {{3, 17}}, "slidedown", 3, {{3, 33}}, {{kIndex, 3, 2, 33, 8}}},
      {"a second connect unties", all, {{15, 5}, {16, 1}}, "connect", 15, {{15, 1}, {16, 1}}, {{kIndex, 15, 2, 1, 1}}},
      {"accent on an empty cell", all, {}, "accent", 6, {{6, 0}}, {}},
      {"unknown message", all, {{3, 1}}, "tie", 3, {{3, 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    build(c.specials);
    for (const auto& [x, v] : c.row) set(x, 2, v);
    shortcut(c.message, c.column, 2);
    for (const auto& [x, v] : c.after) EXPECT_EQ(at(x, 2), v) << "column " << x;
    // The list is compared whole and in order. It also proves that filling the row with set() sent
    // nothing.
    EXPECT_EQ(events(), c.sent);
  }
}

// noEndConnect bars a new tie in column 16, which has no column after it. Removing one there and
// painting one by drag both still work.
TEST_F(DrumMatrix, TheLastColumnAndTieDragging) {
  build({{"connect", "TRUE"}});
  matrix->SetValue("noEndConnect", skin::Variant(true));
  set(16, 1, 1);
  shortcut("connect", 16, 1);
  EXPECT_EQ(at(16, 1), 1);
  EXPECT_EQ(events(), Events{});
  set(16, 1, 5);
  shortcut("connect", 16, 1);
  EXPECT_EQ(at(16, 1), 1) << "a tie there can still be removed";
  EXPECT_EQ(events(), (Events{{kIndex, 16, 1, 1, 1}}));

  // A tie made by the shortcut is then painted by dragging.
  set(3, 4, 1);
  shortcut("connect", 3, 4);
  EXPECT_EQ(matrix->paintValue(), 5);
  // Three shortcuts have gone to the element by now, yet its index stands in the drag list once.
  EXPECT_EQ(dragList.items(), std::vector<int32_t>{kIndex});
  events();
  dragOver(16, 4);
  EXPECT_EQ(at(16, 4), 5) << "drag painting keeps what it paints, even in the last column";
}

// With connect off, the shortcut leaves the cell's tie alone but still takes the cell's value, 5,
// as the one to paint and enters the element in the drag list.
TEST_F(DrumMatrix, ConnectWithoutTheSwitchOnlyStartsADrag) {
  build();
  set(3, 4, 5);
  shortcut("connect", 3, 4);
  EXPECT_EQ(at(3, 4), 5);
  EXPECT_EQ(matrix->paintValue(), 5);
  EXPECT_EQ(dragList.items(), std::vector<int32_t>{kIndex});
}

// The column comes from the place within the bar: 5.5 beats in a bar of 4 leave 1.5, and 1.5 / 4 *
// 16 = 6 full steps, so column 7. Negative beats count back from the bar's end, -0.5 being 3.5.
// For -1e-18, adding 4 gives exactly 4 in a double, which would be a column 17; it has to stay at
// 16.
TEST_F(DrumMatrix, PlayheadFromOutside) {
  build();
  for (int32_t y = 1; y <= 2; ++y)
    for (int32_t x = 1; x <= 16; ++x) set(x, y, 1);
  const std::pair<double, int32_t> positions[] = {{0, 1},   {0.25, 2},  {3.99, 16},  {4, 1},
                                                  {5.5, 7}, {-0.5, 15}, {-1e-18, 16}};
  for (const auto& [beats, column] : positions) {
    matrix->PlayMeExtern(beats, 4.0);
    EXPECT_EQ(matrix->playColumn(), column) << beats;
  }
  matrix->PlayMeExtern(1.0, 0.0);
  EXPECT_EQ(matrix->playColumn(), 16) << "a bar of 0 does nothing";
}

// At 120 a step lasts 125 ms and sixteen last 2000 ms, so 1999 is still column 16 and 2000 starts
// over at 1. The times are set from kClock, not added up.
TEST_F(DrumMatrix, OwnClockSteps) {
  build({}, 120);
  EXPECT_EQ(matrix->StartMe(5000), int32_t(kClock)) << "a stopped clock starts now";
  const std::pair<uint32_t, int32_t> times[] = {{0, 1}, {124, 1}, {125, 2}, {1999, 16}, {2000, 1}};
  for (const auto& [ms, column] : times) {
    plat::clock::useFakeClock(kClock + ms);
    matrix->PlayMe();
    EXPECT_EQ(matrix->playColumn(), column) << ms;
  }
  EXPECT_EQ(matrix->StartMe(5000), 5000) << "a running clock takes the time given";
  matrix->StopMe();
  EXPECT_EQ(matrix->startTime(), 0);
}

// A tempo change moves the start time so that the steps already played stay the same. After 1000
// ms at 120 there are 8 steps; at 60 they would have taken 2000 ms, so the start becomes kClock +
// 1000 - 2000 = kClock - 1000, and the column is 9.
TEST_F(DrumMatrix, TempoChangesKeepTheColumnElapsed) {
  build({}, 120);
  matrix->StartMe(0);  // T = kClock
  plat::clock::useFakeClock(kClock + 1000);
  matrix->SetBPMZahl(60);
  EXPECT_EQ(matrix->startTime(), int32_t(kClock - 1000));
  matrix->PlayMe();
  EXPECT_EQ(matrix->playColumn(), 9);
  // 1000 ms at 60: four more columns (250 ms each). A second change must count
  // that time at 60, not at the starting tempo.
  plat::clock::useFakeClock(kClock + 2000);
  matrix->PlayMe();
  EXPECT_EQ(matrix->playColumn(), 13);
  // Twelve steps at 125 ms are 1500 ms, so the start moves to kClock + 500. The column stays 13,
  // and 125 ms later it is 14.
  matrix->SetBPMZahl(120);
  matrix->PlayMe();
  EXPECT_EQ(matrix->playColumn(), 13);
  plat::clock::useFakeClock(kClock + 2125);
  matrix->PlayMe();
  EXPECT_EQ(matrix->playColumn(), 14);

  const double before = matrix->stepMs();
  matrix->SetBPMZahl(120);
  // A tempo of 0 is ignored; taken over, it would leave no finite step time.
  matrix->SetBPMZahl(0);
  EXPECT_EQ(matrix->stepMs(), before);
}

// 1.3 beats of 4 are 5.2 steps, so column 6, whose cell starts at x 225. StopMe darkens the notes
// but keeps the column number, so asking for column 6 again is no change and draws nothing.
// ResetMe empties the cells and keeps the number as well.
TEST_F(DrumMatrix, StopAndResetDrawAndClearWithoutEvents) {
  build({}, 0, true);
  set(6, 1, 1);
  matrix->PlayMeExtern(1.3, 4.0);
  EXPECT_EQ(shownAt(100 + 5 * 25 + 3, 13), colour("PassiveRollover"));
  matrix->StopMe();
  EXPECT_EQ(shownAt(100 + 5 * 25 + 3, 13), colour("Active"));
  matrix->PlayMeExtern(1.3, 4.0);
  EXPECT_EQ(shownAt(100 + 5 * 25 + 3, 13), colour("Active")) << "the same column again draws nothing";
  matrix->PlayMeExtern(1.6, 4.0);
  EXPECT_EQ(matrix->playColumn(), 7);
  matrix->ResetMe();
  EXPECT_EQ(at(6, 1), 0);
  EXPECT_EQ(shownAt(100 + 5 * 25 + 3, 13), colour("Passive"));
  EXPECT_EQ(events(), Events{});
  EXPECT_EQ(matrix->playColumn(), 7);
}

// A whole repaint (the scene drawn again when what covered it goes) shows
// the playhead's notes lit while it runs, as the steps drew them, and dark
// once it stopped.
TEST_F(DrumMatrix, ARepaintDrawsThePlayheadAsItStands) {
  struct Case {
    const char* name;
    void (*after)(MCDrumMatrix&);
    const char* shown;
  };
  const Case cases[] = {
      {"running from outside", [](MCDrumMatrix&) {}, "PassiveRollover"},
      {"stopped", [](MCDrumMatrix& m) { m.StopMe(); }, "Active"},
      {"stopped, the same column asked again",
       [](MCDrumMatrix& m) {
         m.StopMe();
         m.PlayMeExtern(1.3, 4.0);
       },
       "Active"},
  };
  for (const Case& c : cases) {
    build({}, 0, true);
    set(6, 1, 1);
    matrix->PlayMeExtern(1.3, 4.0);
    c.after(*matrix);
    const plat::Pixel before = shownAt(100 + 5 * 25 + 3, 13);
    EXPECT_EQ(before, colour(c.shown)) << c.name;
    // The column is 6 in all three cases, so the repaint can't go by the number alone: it would
    // light a note that the steps had left dark after StopMe.
    matrix->Paint();
    EXPECT_EQ(shownAt(100 + 5 * 25 + 3, 13), before) << c.name << ": the repaint draws otherwise";
  }
}

// PushMe goes from 0 to 2 and back, and neither the notes nor the application's command list is
// touched by it.
TEST_F(DrumMatrix, PushTogglesTheStateAndKeepsTheCells) {
  build();
  set(2, 2, 9);
  matrix->PushMe(true);
  EXPECT_EQ(matrix->BStatus(), 2);
  matrix->PushMe(true);
  EXPECT_EQ(matrix->BStatus(), 0);
  EXPECT_EQ(at(2, 2), 9);
  EXPECT_TRUE(master.commands.empty());
}

}  // namespace
