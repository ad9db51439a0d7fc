/*
 * Runs a step grid: it keeps the cells as bit flags, draws them, turns clicks, drags and shortcuts
 * into changes reported through MatrixEvent, and moves a lit playhead column over them.
 * CreateElement reads the record and its specials first, because grid size, cell size and step
 * time depend on them. A mouse position passes through CellFromPoint, which leaves its hit in
 * CellX and CellY for the toggle methods. A press stores PaintValue, which the drag writes into
 * further cells. PaintCell does more than draw: it also removes broken ties and, in Monophone,
 * clears other rows, so painting can change the grid.
 */
#include "skin/elements/matrices/MCDrumMatrix.h"

#include <cmath>

#include "foundation/MCPersistanceMaster2.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"

using plat::text::equalsNoCase;
using plat::text::toInt32;
using Flag = MatrixCellFlags;

namespace {

// A grid larger than this is taken for a broken record: the element gets none.
constexpr int32_t kMaxCells = 4096;

bool contains(const std::string& text, std::string_view word) {
  return plat::text::findNoCase(text, word) != std::string::npos;
}

int32_t StateFromName(const std::string& name) {
  if (equalsNoCase(name, "PassiveRollover")) return ElementState::PassiveRollover;
  if (equalsNoCase(name, "Active")) return ElementState::Active;
  if (equalsNoCase(name, "ActiveRollover")) return ElementState::ActiveRollover;
  return ElementState::Passive;
}

}  // namespace

MCDrumMatrix::MCDrumMatrix() { MAUSDOWNEVENT = true; }

MCDrumMatrix::~MCDrumMatrix() = default;

// ---------------------------------------------------------------- creation

void MCDrumMatrix::CreateElement(const ElementCreateArgs& args) {
  // Kept only for the length of this call: interpretSpecial needs the arguments to make pictures
  // while copyRecordTables runs. Both ways out clear it, since the arguments belong to the caller.
  creating_ = &args;
  const MCTransferbutton* record = takeCreateArgs(args);
  dragList_ = static_cast<skin::ElementIndexList*>(args.myCollObject);
  if (!record) {
    creating_ = nullptr;
    return;
  }
  const MCTransferbutton& tb = *record;
  auto make = [&](const std::string& name) { return skin::cf::CreateElementBitmap(args, name); };
  Active = make(tb.Active);
  ActiveRollover = make(tb.ActiveRollover);
  Passive = make(tb.Passive);
  PassiveRollover = make(tb.PassiveRollover);
  PatternP = make(tb.ResizePattern_P);
  PatternA = make(tb.ResizePattern_A);
  PatternPR = make(tb.ResizePattern_PR);
  PatternAR = make(tb.ResizePattern_AR);

  std::string stateName = tb.state;
  if (!BPersistenz.empty() && persistence_)
    stateName = persistence_->GetPersistantValue(BName, persistence_->CPersistenz(tb.Persistent));
  state_ = StateFromName(stateName);

  // Grid size and Integral are set by interpretSpecial through this call, so the sizes below have
  // to be worked out after it.
  copyRecordTables(tb, elementIndex_, true,
                   [this](const std::string& key, const std::string& value) { interpretSpecial(key, value); });

  // A missing, negative or absurd count leaves the element without a grid;
  // it stays usable and simply has no cells.
  if (ElementsX < 0 || ElementsY < 0 || int64_t(ElementsX) * ElementsY > kMaxCells) ElementsX = ElementsY = 0;
  // Rows and columns count from 1, hence the extra one in both directions: 16 by 4 cells take 17 *
  // 5 = 85 entries.
  Matrix.assign(std::size_t(ElementsX + 1) * std::size_t(ElementsY + 1), 0);
  // With Integral set the cell keeps its fraction, otherwise the division is done in whole pixels.
  // A width of 250 with 16 columns gives 15.625 or 15; the whole size leaves 250 - 240 = 10 pixels
  // on the right that belong to no cell.
  if (ElementsX > 0) CellWidth = Integral ? double(BWidth) / ElementsX : double(BWidth / ElementsX);
  if (ElementsY > 0) CellHeight = Integral ? double(BHeight) / ElementsY : double(BHeight / ElementsY);

  BPM = toInt32(args.BPMs);
  if (BPM == 0) {
    const auto special = plat::text::parseNumber(GetSpecialValue("BPM"));
    BPM = special ? toInt32(*special) : 0;
  }
  // The columns span one bar of four beats, and 240 / BPM is its length in seconds. 120 BPM with
  // 16 columns gives 2 s, so 125 ms a column.
  if (BPM != 0 && ElementsX != 0) StepMs = 240.0 / BPM * 1000.0 / ElementsX;
  creating_ = nullptr;
}

// Applies one special to its field. The key is first sorted by the word it contains, then compared
// as a whole; a key that falls into a group but matches none of its names is ignored.
void MCDrumMatrix::interpretSpecial(const std::string& key, const std::string& value) {
  // Text that is no number leaves the field's former value.
  const auto number = [&](int32_t& field, bool pixels) {
    const auto n = plat::text::parseNumber(value);
    if (!n) return;
    field = toInt32(*n);
    if (pixels && interface_) field = interface_->CalcKoord(field);
  };
  // Only TRUE has an effect; other text leaves the flag as it was instead of clearing it.
  const auto flag = [&](bool& field) {
    if (equalsNoCase(value, "TRUE")) field = true;
  };
  const auto picture = [&](std::unique_ptr<MCBitmap>& slot) {
    if (!value.empty() && creating_) slot = skin::cf::CreateElementBitmap(*creating_, value);
  };
  const auto is = [&](std::string_view name) { return equalsNoCase(key, name); };

  if (contains(key, "element")) {
    if (is("Elements_X"))
      number(ElementsX, false);
    else if (is("Elements_Y"))
      number(ElementsY, false);
    else if (is("Elementborder_Left"))
      number(BorderLeft, true);
    else if (is("Elementborder_top"))
      number(BorderTop, true);
    else if (is("Elementborder_right"))
      number(BorderRight, true);
    else if (is("Elementborder_bottom"))
      number(BorderBottom, true);
  } else if (contains(key, "accent")) {
    if (is("accent"))
      flag(AccentOn);
    else if (is("accentleft"))
      number(AccentLeft, true);
    else if (is("AccentTop"))
      number(AccentTop, true);
    else if (is("accentActive"))
      picture(accentActive);
    else if (is("accentPassiveRollover"))
      picture(accentPassiveRollover);
    else if (is("accentPassive"))
      picture(accentPassive);
  } else if (contains(key, "connect")) {
    if (is("connect"))
      flag(ConnectOn);
    else if (is("ConnectLeft"))
      number(ConnectLeft, true);
    else if (is("ConnectTop"))
      number(ConnectTop, true);
    else if (is("connectPassive"))
      picture(connectPassive);
    else if (is("connectActive"))
      picture(connectActive);
    else if (is("connectPassiveRollover"))
      picture(connectPassiveRollover);
  } else if (contains(key, "slideup")) {
    if (is("slideup"))
      flag(SlideUpOn);
    else if (is("SlideUpLeft"))
      number(SlideUpLeft, true);
    else if (is("SlideUpTop"))
      number(SlideUpTop, true);
    else if (is("slideupPassive"))
      picture(slideupPassive);
    else if (is("slideupActive"))
      picture(slideupActive);
    else if (is("slideupPassiveRollover"))
      picture(slideupPassiveRollover);
  } else if (contains(key, "slidedown")) {
    if (is("slidedown"))
      flag(SlideDownOn);
    else if (is("SlideDownLeft"))
      number(SlideDownLeft, true);
    else if (is("SlideDownTop"))
      number(SlideDownTop, true);
    else if (is("slidedownPassive"))
      picture(slidedownPassive);
    else if (is("slidedownActive"))
      picture(slidedownActive);
    else if (is("slidedownPassiveRollover"))
      picture(slidedownPassiveRollover);
  } else if (is("INTEGRAL")) {
    flag(Integral);
  } else if (is("monophone")) {
    flag(Monophone);
  } else if (is("notouch")) {
    flag(NoTouch_);
  }
}

void MCDrumMatrix::LoadGraphics(MCSourceMaster* sourcemaster) {
  for (MCBitmap* b : {Active.get(),
                      Passive.get(),
                      ActiveRollover.get(),
                      PassiveRollover.get(),
                      PatternP.get(),
                      PatternA.get(),
                      PatternPR.get(),
                      PatternAR.get(),
                      accentPassive.get(),
                      accentPassiveRollover.get(),
                      accentActive.get(),
                      connectPassive.get(),
                      connectPassiveRollover.get(),
                      connectActive.get(),
                      slideupPassive.get(),
                      slideupPassiveRollover.get(),
                      slideupActive.get(),
                      slidedownPassive.get(),
                      slidedownPassiveRollover.get(),
                      slidedownActive.get()})
    if (b) b->LoadGraphics(sourcemaster, false);
}

void MCDrumMatrix::UnloadAll() {
  interface_ = nullptr;
  persistence_ = nullptr;
  unloadPictures({&Active,
                  &ActiveRollover,
                  &Passive,
                  &PassiveRollover,
                  &PatternP,
                  &PatternA,
                  &PatternPR,
                  &PatternAR,
                  &accentPassive,
                  &accentActive,
                  &accentPassiveRollover,
                  &connectPassive,
                  &connectActive,
                  &connectPassiveRollover,
                  &slideupPassive,
                  &slideupActive,
                  &slideupPassiveRollover,
                  &slidedownPassive,
                  &slidedownActive,
                  &slidedownPassiveRollover});
  canvas_ = nullptr;
  tables_.clear();
}

MCBitmap* MCDrumMatrix::picture(std::string_view role) {
  const std::pair<std::string_view, std::unique_ptr<MCBitmap>*> all[] = {
      {"Active", &Active},
      {"Passive", &Passive},
      {"PassiveRollover", &PassiveRollover},
      {"accentActive", &accentActive},
      {"accentPassiveRollover", &accentPassiveRollover},
      {"connectActive", &connectActive},
      {"connectPassiveRollover", &connectPassiveRollover},
      {"slideupActive", &slideupActive},
      {"slideupPassiveRollover", &slideupPassiveRollover},
      {"slidedownActive", &slidedownActive},
      {"slidedownPassiveRollover", &slidedownPassiveRollover},
  };
  for (const auto& [name, slot] : all)
    if (name == role) return slot->get();
  return nullptr;
}

// ---------------------------------------------------------------- cells from outside

int32_t MCDrumMatrix::SetMatrixElement(int32_t x, int32_t y, int32_t status) {
  // An unchanged status is not repainted. A change sends no event for this cell, though rows
  // cleared by Monophone do report.
  if (!inGrid(x, y) || cell(x, y) == status) return 0;
  cell(x, y) = status;
  PaintCell(x, y, false, false);
  return 0;
}

int32_t MCDrumMatrix::GetMatrixElement(int32_t x, int32_t y) { return inGrid(x, y) ? cell(x, y) : 0; }

void MCDrumMatrix::SetValue(const std::string& parameter, const skin::Variant& value) {
  if (!equalsNoCase(parameter, "noEndConnect")) return;
  noEndConnect = value == skin::Variant(true);
}

void MCDrumMatrix::Paint() {
  for (int32_t x = 1; x <= ElementsX; ++x)
    for (int32_t y = 1; y <= ElementsY; ++y) PaintCell(x, y, false, false);
  // The playhead goes on last; otherwise the plain cells would cover its highlight.
  if (PlayColumnLit) PaintColumn(PlayColumn, true);
}

// ---------------------------------------------------------------- element state

void MCDrumMatrix::PaintSilent(int32_t elementState) {
  state_ = elementState;
  Paint();
}

void MCDrumMatrix::SetElementState(int32_t elementState, bool, bool) { PaintSilent(elementState); }

void MCDrumMatrix::ResetElement() {
  if (state_ != ElementState::Passive) SetElementState(ElementState::Passive);
}

void MCDrumMatrix::ResetRadioGroup(const std::string& RadioGroupName) {
  if (equalsNoCase(RadioGroupName, BRadiogroup) && state_ == ElementState::Active) ResetElement();
}

void MCDrumMatrix::StartFade() {
  if (state_ == ElementState::Active)
    SetElementState(ElementState::ActiveRollover);
  else if (state_ == ElementState::Passive)
    SetElementState(ElementState::PassiveRollover);
  BFadestarttime = int32_t(plat::clock::now());
}

// Answers whether the fade is still going on. While the pointer is inside, the start time moves
// along. After it leaves, v falls from 1000 to 0 within 500 ms: 250 ms give 500, 600 ms give -200,
// and a negative value ends the rollover state.
bool MCDrumMatrix::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  const int32_t now = int32_t(plat::clock::now());
  if (IsInside(actualMouseX, actualMouseY)) {
    BFadestarttime = now;
    return true;
  }
  // Moving the start back by 1000 ms brings v down to -1000 or less, so a NOFADE element leaves
  // its rollover on the first call outside.
  if (contains(BSubTyp, "NOFADE")) BFadestarttime -= 1000;
  const int32_t v =
      toInt32((1.0 - double(plat::clock::elapsed(uint32_t(BFadestarttime), uint32_t(now))) / 500.0) * 1000.0);
  if (v < 0) {
    if (state_ == ElementState::PassiveRollover)
      SetElementState(ElementState::Passive);
    else if (state_ == ElementState::ActiveRollover)
      SetElementState(ElementState::Active);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- mouse

// The element's left column and top row of pixels are part of the first
// column's and row's cells as drawn: they take a click like every other pixel.
bool MCDrumMatrix::IsInside(int32_t x, int32_t y) const {
  if (NoTouch_) return false;
  return BLeft <= x && x < BLeft + BWidth && BTop <= y && y < BTop + BHeight;
}

// Turns a pixel into a cell. It returns 0 and stores the cell in CellX and CellY, or returns -1
// and leaves both as they were, so callers must check the result before using them.
int32_t MCDrumMatrix::CellFromPoint(int32_t x, int32_t y) {
  const double cw = CellWidth, ch = CellHeight;
  const int32_t px = x - BLeft, py = y - BTop;
  if (px < 0 || py < 0 || px >= BWidth || py >= BHeight) return -1;
  // Sizes are taken in thousandths, so the remainder works for fractional cells too. For a width
  // of 15.625 and px 20, 20000 % 15625 = 4375, so gx is 4; (20 - 4) / 15.625 is about 1.02, which
  // gives column 2. The 64-bit product keeps px * 1000 from overflowing.
  const int32_t cwMilli = toInt32(cw * 1000.0), chMilli = toInt32(ch * 1000.0);
  if (cwMilli <= 0 || chMilli <= 0) return -1;
  const int32_t gx = toInt32(double((int64_t(px) * 1000) % cwMilli) / 1000.0);
  const int32_t gy = toInt32(double((int64_t(py) * 1000) % chMilli) / 1000.0);
  // The offset inside the cell is rounded to whole pixels, so the cell's far
  // edge is taken in whole pixels too: a fractional cell's last pixel would
  // otherwise lie in a dead band even with no border at all.
  const double farX = Integral ? plat::text::roundHalfEven(cw) : cw;
  const double farY = Integral ? plat::text::roundHalfEven(ch) : ch;
  // The borders are a dead band inside the cell. With 15 pixels and borders of 2 left and right,
  // offsets 2 to 13 hit, while 0, 1 and 14 miss.
  if (gx < BorderLeft || gx > farX - BorderRight || gy < BorderTop || gy > farY - BorderBottom) return -1;
  const int32_t cx = toInt32(double(px - gx) / cw) + 1;
  const int32_t cy = toInt32(double(py - gy) / ch) + 1;
  // Whole cells can leave a strip at the right or bottom that belongs to no
  // cell: a point there hits nothing rather than a column or row past the grid.
  if (!inGrid(cx, cy)) return -1;
  CellX = cx;
  CellY = cy;
  return 0;
}

void MCDrumMatrix::ToggleCell(int32_t x, int32_t y) {
  if (!inGrid(x, y)) return;
  // Switching a note off drops its tie, accent and slides with it; switching on starts with a bare
  // note.
  cell(x, y) = (cell(x, y) & Flag::Note) ? 0 : Flag::Note;
  PaintCell(x, y, false, false);
}

// The value a drag copies: the note and its tie, but not accent or slides. An empty cell gives 0,
// so the drag erases.
int32_t MCDrumMatrix::GetPaintValue(int32_t x, int32_t y) {
  if (!has(x, y, Flag::Note)) return 0;
  return has(x, y, Flag::Connect) ? Flag::Note + Flag::Connect : Flag::Note;
}

bool MCDrumMatrix::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) { return IsInside(mausx, mausy); }

bool MCDrumMatrix::MausUpCheck(int32_t mausx, int32_t mausy, bool) { return IsInside(mausx, mausy); }

bool MCDrumMatrix::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  if (!IsInside(mausx, mausy)) return false;
  // A press on a border or between cells still counts as taken, so true does not mean that a cell
  // changed.
  if (CellFromPoint(mausx, mausy) != 0) return true;
  ToggleCell(CellX, CellY);
  // Read after the toggle, so the drag goes on with what the press did: it sets notes after a
  // press on an empty cell and clears them after a press on a note.
  PaintValue = GetPaintValue(CellX, CellY);
  sendEvent(CellX, CellY, MatrixEventKind::Note);
  return true;
}

void MCDrumMatrix::PushMe(bool) {
  state_ = (state_ == ElementState::Active || state_ == ElementState::ActiveRollover) ? ElementState::Passive
                                                                                      : ElementState::Active;
  Paint();
}

void MCDrumMatrix::DoMatrixControl(int32_t mausx, int32_t mausy) {
  if (NoTouch_ || CellFromPoint(mausx, mausy) != 0) return;
  // A cell that already holds the value is left alone, so staying on it sends no repeated events.
  if (cell(CellX, CellY) == PaintValue) return;
  cell(CellX, CellY) = PaintValue;
  // The tie bit is already in the cell, so ToggleConnect is told to keep it and does the rest: it
  // fills the cell to the right and clears accents and slides along the run.
  if (PaintValue & Flag::Connect) ToggleConnect(true);
  PaintCell(CellX, CellY, false, false);
  sendEvent(CellX, CellY, MatrixEventKind::Note);
}

// Sends the cell's value as it stands now, so callers change the cell first.
void MCDrumMatrix::sendEvent(int32_t x, int32_t y, int32_t kind) {
  if (interface_ && inGrid(x, y)) interface_->MatrixEvent(BName, elementIndex_, x, y, cell(x, y), kind);
}

// ---------------------------------------------------------------- painting

void MCDrumMatrix::drawPart(MCBitmap* pic, int32_t x, int32_t y) {
  if (!pic || !canvas_) return;
  const double left = (x - 1) * CellWidth, top = (y - 1) * CellHeight;
  // With Integral set the cell takes the part of the picture that lies at its own position, so one
  // picture can span the grid; otherwise it takes the top left corner.
  const int32_t sourceLeft = Integral ? toInt32(left) : 0;
  const int32_t sourceTop = Integral ? toInt32(top) : 0;
  pic->PartialPaint(canvas_, toInt32(left + BLeft), toInt32(top + BTop), toInt32(CellWidth), toInt32(CellHeight), 0, 0,
                    sourceLeft, sourceTop, false);
}

void MCDrumMatrix::drawOverlay(MCBitmap* pic, int32_t x, int32_t y, int32_t offsetLeft, int32_t offsetTop) {
  if (!pic || !canvas_) return;
  pic->PartialPaint(canvas_, toInt32((x - 1) * CellWidth + BLeft + offsetLeft),
                    toInt32((y - 1) * CellHeight + BTop + offsetTop), pic->BMPwidth, pic->BMPheight, 0, 0, 0, 0, false);
}

// Draws one cell and keeps the grid consistent while doing so. highlight picks the playhead look;
// followUp marks a call made from within PaintCell and keeps the Monophone pass from starting
// again.
void MCDrumMatrix::PaintCell(int32_t x, int32_t y, bool highlight, bool followUp) {
  if (!inGrid(x, y)) return;
  // Monophone allows one note per column, so drawing a note empties the other rows. A row is set
  // to 0 before the inner call, which then draws it empty.
  if (!highlight && !followUp && Monophone && (cell(x, y) & Flag::Note)) {
    for (int32_t r = 1; r <= ElementsY; ++r) {
      if (r == y || cell(x, r) == 0) continue;
      cell(x, r) = 0;
      PaintCell(x, r, false, true);
      sendEvent(x, r, MatrixEventKind::Note);
    }
  }
  int32_t& v = cell(x, y);
  if (!(v & Flag::Note)) {
    // A tie needs a note to its right. When this cell is empty, the left neighbour loses its tie
    // and is drawn again; no event goes out for it.
    if (x > 1 && (cell(x - 1, y) & Flag::Connect)) {
      cell(x - 1, y) -= Flag::Connect;
      PaintCell(x - 1, y, false, true);
    }
    v = 0;
    drawPart(Passive.get(), x, y);
    return;
  }
  const int32_t value = v;
  if (!highlight) {
    drawPart(Active.get(), x, y);
    if ((value & Flag::Accent) && AccentOn) drawOverlay(accentActive.get(), x, y, AccentLeft, AccentTop);
    // This picture is drawn when the note is not tied on, so it is left out inside a tied run.
    if (!(value & Flag::Connect) && ConnectOn) drawOverlay(connectActive.get(), x, y, ConnectLeft, ConnectTop);
    if ((value & Flag::SlideUp) && SlideUpOn) drawOverlay(slideupActive.get(), x, y, SlideUpLeft, SlideUpTop);
    if ((value & Flag::SlideDown) && SlideDownOn) drawOverlay(slidedownActive.get(), x, y, SlideDownLeft, SlideDownTop);
  } else {
    drawPart(PassiveRollover.get(), x, y);
    if (value & Flag::Accent) drawOverlay(accentPassiveRollover.get(), x, y, AccentLeft, AccentTop);
    if (!(value & Flag::Connect) && connectPassiveRollover)
      drawOverlay(connectPassiveRollover.get(), x, y, ConnectLeft, ConnectTop);
    if (value & Flag::SlideUp) drawOverlay(slideupPassiveRollover.get(), x, y, SlideUpLeft, SlideUpTop);
    if (value & Flag::SlideDown) drawOverlay(slidedownPassiveRollover.get(), x, y, SlideDownLeft, SlideDownTop);
  }
}

// ---------------------------------------------------------------- playhead and clock

void MCDrumMatrix::PaintColumn(int32_t column, bool highlight) {
  if (column < 1 || column > ElementsX) return;
  for (int32_t r = 1; r <= ElementsY; ++r)
    if (cell(column, r) & (Flag::Note | Flag::Mark)) PaintCell(column, r, highlight, false);
}

// Takes the highlight off the old column before lighting the new one. Staying in the same column
// returns at once, so frequent clock calls do not repaint.
void MCDrumMatrix::moveToColumn(int32_t c) {
  if (c == PlayColumn) return;
  if (PlayColumn != 0) PaintColumn(PlayColumn, false);
  PlayColumn = c;
  PlayColumnLit = true;
  PaintColumn(c, true);
}

// Places the playhead from a time given by the caller, with taktbreite as the bar length in the
// same unit. With time 5.25, taktbreite 2 and 16 columns, q is 2.625 and 0.625 * 16 is 10, so
// column 11 lights. Using floor makes negative times work too.
void MCDrumMatrix::PlayMeExtern(double time, double taktbreite) {
  if (taktbreite == 0) return;
  ClockRunning = true;
  const double q = time / taktbreite;
  if (std::isfinite(q)) {
    // A position a hair below a bar's start leaves a fraction that rounds up
    // to a whole bar: that is still the bar's last column, not one past it.
    const int32_t c = std::min(int32_t((q - std::floor(q)) * ElementsX) + 1, std::max(ElementsX, 1));
    moveToColumn(c);
  }
  ClockRunning = false;
}

// Places the playhead from the element's own clock. With a step of 125 ms and 16 columns, 1300 ms
// since the start make 1250 / 125 = 10 full steps, so column 11 lights. A step that rounds to 0
// shows no column.
void MCDrumMatrix::PlayMe() {
  int32_t c = 0;
  const int32_t step = toInt32(StepMs);
  if (step > 0 && ElementsX > 0) {
    const int32_t elapsed = plat::clock::elapsed(uint32_t(StartTime), plat::clock::now());
    c = ((elapsed - elapsed % step) / step) % ElementsX + 1;
    // A start ahead of the clock (the count wrapped) shows no column.
    if (c < 1) c = 0;
  }
  moveToColumn(c);
}

void MCDrumMatrix::PlayElement(int32_t spalte) { moveToColumn(spalte); }

void MCDrumMatrix::SetBPMZahl(double BPMs) {
  const int32_t bpm = toInt32(BPMs);
  if (bpm == BPM || bpm == 0 || ElementsX == 0) return;
  StepMs = 240.0 / bpm * 1000.0 / ElementsX;
  if (ClockRunning) {
    // The time since the start ran at the tempo in force until now: it is
    // counted in columns at that tempo (BPM), not at the tempo the clock
    // started with, so a second change keeps the playhead where it is.
    const uint32_t now = plat::clock::now();
    const int32_t elapsed = plat::clock::elapsed(uint32_t(StartTime), now);
    // From 120 to 60 BPM, 1000 ms elapsed become 1000 * 120 / 60 = 2000. With 16 columns the step
    // goes from 125 to 250 ms, and both give 8 full steps. BPM may change only after this line,
    // which needs the old tempo.
    StartTime = int32_t(now - uint32_t(toInt32(double(elapsed) * BPM / bpm)));
  }
  BPM = bpm;
}

int32_t MCDrumMatrix::StartMe(int32_t time) {
  StartBPM = BPM;
  if (StartTime != 0) {
    StartTime = time;
    FirstStartTime = time;
  } else {
    StartTime = int32_t(plat::clock::now());
    FirstStartTime = StartTime;
  }
  ClockRunning = true;
  return StartTime;
}

int32_t MCDrumMatrix::StopMe() {
  // With zero here the next StartMe reads the clock instead of taking the time it is given.
  StartTime = 0;
  ClockRunning = false;
  // Cleared so that a later Paint does not light the column again; PlayColumn keeps its value,
  // which the next line needs.
  PlayColumnLit = false;
  PaintColumn(PlayColumn, false);
  return 0;
}

void MCDrumMatrix::ResetMe() {
  for (int32_t x = 1; x <= ElementsX; ++x)
    for (int32_t y = 1; y <= ElementsY; ++y)
      if (cell(x, y) != 0) {
        // Set to 0 before painting, so PaintCell does not start its Monophone pass and the whole
        // reset sends no events.
        cell(x, y) = 0;
        PaintCell(x, y, false, false);
      }
}

// ---------------------------------------------------------------- ties, accents and slides

void MCDrumMatrix::ShortcutEvent(const std::string& message, int32_t, int32_t, int32_t x, int32_t y) {
  if (NoTouch_) return;
  // An x of 0 or less means no position: the command then applies to the cell of the last hit.
  if (x > 0 && CellFromPoint(x, y) != 0) return;
  if (equalsNoCase(message, "connect")) {
    if (ConnectOn) ToggleConnect(false);
    PaintValue = GetPaintValue(CellX, CellY);
    if (dragList_) {
      dragList_->clear();
      dragList_->add(elementIndex_);
    }
  } else if (equalsNoCase(message, "accent")) {
    if (AccentOn) ToggleAccent();
  } else if (equalsNoCase(message, "Slideup")) {
    if (SlideUpOn) ToggleSlideUp();
  } else if (equalsNoCase(message, "slidedown")) {
    if (SlideDownOn) ToggleSlideDown();
  }
}

// Ties the current note to the one on its right or takes the tie off. With keep the tie bit stays
// as it is and only the consequences are applied.
void MCDrumMatrix::ToggleConnect(bool keep) {
  const int32_t x = CellX, y = CellY;
  if (!has(x, y, Flag::Note)) return;
  if (cell(x, y) & Flag::Connect) {
    if (!keep) cell(x, y) -= Flag::Connect;
  } else {
    if (noEndConnect && x == ElementsX) return;
    if (!keep) cell(x, y) += Flag::Connect;
  }
  PaintCell(x, y, false, false);
  sendEvent(x, y, MatrixEventKind::Connect);
  if (x < ElementsX && !(cell(x + 1, y) & Flag::Note)) {
    // The note must be set before painting: PaintCell on an empty cell would take the new tie off
    // the left neighbour again.
    cell(x + 1, y) += Flag::Note;
    PaintCell(x + 1, y, false, false);
    sendEvent(x + 1, y, MatrixEventKind::Note);
  }
  // Within a tied run only the first cell keeps accent and slides. The walk strips them from the
  // cells after x and stops behind the first one that is not tied on: with 3 tied to 4 and 4 to 5,
  // it visits 4 and 5.
  for (int32_t c = x + 1; c <= ElementsX; ++c) {
    int32_t& v = cell(c, y);
    if (!(v & Flag::Note)) break;
    bool removed = false;
    for (const auto& [bit, on] : {std::pair{Flag::Accent, AccentOn}, std::pair{Flag::SlideUp, SlideUpOn},
                                  std::pair{Flag::SlideDown, SlideDownOn}})
      if (on && (v & bit)) {
        v -= bit;
        removed = true;
      }
    if (removed) {
      PaintCell(c, y, false, false);
      sendEvent(c, y, MatrixEventKind::Note);
    }
    if (!(cell(c, y) & Flag::Connect)) break;
  }
}

void MCDrumMatrix::ToggleAccent() {
  if (!has(CellX, CellY, Flag::Note)) return;
  // The accent belongs to the head of a tied run, so the walk goes left while the cell before is
  // tied. CellX itself moves and stays on the head.
  while (CellX > 1 && has(CellX - 1, CellY, Flag::Connect)) {
    --CellX;
    if (!has(CellX, CellY, Flag::Note)) return;
  }
  int32_t& v = cell(CellX, CellY);
  v += (v & Flag::Accent) ? -Flag::Accent : Flag::Accent;
  PaintCell(CellX, CellY, false, false);
  sendEvent(CellX, CellY, MatrixEventKind::Accent);
}

namespace {

// Toggles one slide bit and drops the other one.
void toggleSlide(int32_t& v, int32_t bit, int32_t other) {
  v += (v & bit) ? -bit : bit;
  if (v & other) v -= other;
}

}  // namespace

void MCDrumMatrix::ToggleSlideUp() {
  if (!inGrid(CellX, CellY)) return;
  while (CellX > 1 && has(CellX - 1, CellY, Flag::Connect)) --CellX;
  if (!has(CellX, CellY, Flag::Note)) return;
  // The slide lands on the head of the tied run, like an accent, and CellX is left there.
  toggleSlide(cell(CellX, CellY), Flag::SlideUp, Flag::SlideDown);
  PaintCell(CellX, CellY, false, false);
  sendEvent(CellX, CellY, MatrixEventKind::SlideUp);
}

void MCDrumMatrix::ToggleSlideDown() {
  if (!inGrid(CellX, CellY)) return;
  while (CellX > 1 && has(CellX - 1, CellY, Flag::Connect)) --CellX;
  if (!has(CellX, CellY, Flag::Note)) return;
  // The cell is changed before painting and reporting, because PaintCell and sendEvent both read
  // its current value.
  toggleSlide(cell(CellX, CellY), Flag::SlideDown, Flag::SlideUp);
  PaintCell(CellX, CellY, false, false);
  sendEvent(CellX, CellY, MatrixEventKind::SlideDown);
}
