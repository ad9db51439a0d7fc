/*
 * Implements a rotary control: a mouse position becomes an angle around the centre, the angle a
 * number from 0 to 1000, and that number is stored, painted and sent as a command. Program calls
 * set the value through the scroller limits instead and may stay silent. Both ways meet in
 * StartWert, which keeps the value and saves it when persistence is configured. Creation restores
 * a saved value in preference to the record's start value.
 */
#include "skin/elements/MCTurnButton.h"

#include <algorithm>
#include <cmath>

#include "foundation/CF.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/text/Text.h"
#include "skin/elements/MCButton.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/ScrollerValues.h"

namespace {

// The degrees of the stored skins' arithmetic, with pi as 3.14159.
double deg(double radians) { return radians * 180.0 / 3.14159; }

}  // namespace

MCTurnButton::MCTurnButton() { MAUSDOWNEVENT = true; }

MCTurnButton::~MCTurnButton() = default;

// Angles run clockwise on the screen from straight down: down is 0, left 90, up 180, right 270.
// The point 10 left and 10 below the centre gives about 45. The axes are handled apart from the
// quadrants, and the centre itself, which has no direction, returns -1.
double MCTurnButton::AngleFromCenter(int32_t dx, int32_t dy) {
  if (dx > 0 && dy > 0) return deg(std::atan(double(dy) / dx)) + 270;
  if (dx > 0 && dy < 0) return 270 - deg(std::atan(double(-dy) / dx));
  if (dx < 0 && dy > 0) return 90 - deg(std::atan(double(dy) / -dx));
  if (dx < 0 && dy < 0) return deg(std::atan(double(-dy) / -dx)) + 90;
  if (dx == 0 && dy > 0) return 0;
  if (dx == 0 && dy < 0) return 180;
  if (dy == 0 && dx > 0) return 270;
  if (dy == 0 && dx < 0) return 90;
  return -1;
}

int32_t MCTurnButton::GetValueByPromille(int32_t x, int32_t y) const {
  const double S = startAngle_;
  const double R = range_;
  const double A = AngleFromCenter(x - BLeft - centerX_, y - BTop - centerY_);
  // The centre, a sense of 0 and an empty range all give 0; the last would otherwise divide by
  // zero.
  if (A < 0 || sense_ == 0 || R == 0) return 0;
  double result = 0;
  // Positive sense: with start 45 and range 270, angle 180 gives (180 - 45) / 270 * 1000 = 500. If
  // the arc passes 360, as with start 270 and range 180, angles below the start get 360 added, so
  // angle 0 gives 90 / 180 * 1000 = 500.
  if (sense_ > 0) {
    const double E = (startAngle_ + range_) % 360;
    const bool crossing = E < S;
    const bool inside = crossing ? (A >= S || A <= E) : (S < A && A < S + R);
    if (inside)
      result = plat::text::roundHalfEven((A - S + (A < S ? 360 : 0)) / R * 1000);
    else
      result = (A >= S + R || A <= S + R - 360) ? 1000 : 0;
  } else {
    // Negative sense expects a negative range, so both differences are negative and the quotient
    // positive: start 315, range -270 and angle 180 give -135 / -270 * 1000 = 500.
    if (S + R < A && A < S)
      result = plat::text::roundHalfEven((A - S) / R * 1000);
    else
      result = (A >= S || A <= S + R - 360) ? 0 : 1000;
  }
  // A sense against the range's sign has no mapping of its own: the result is
  // kept inside 0 .. 1000.
  return int32_t(std::clamp(result, 0.0, 1000.0));
}

// Stores the value and, when the element has a persistence setting, saves it as text under the
// element's name. It neither paints nor sends; callers do that.
bool MCTurnButton::StartWert(double value) {
  value_ = value;
  if (!BPersistenz.empty() && persistence_)
    persistence_->SetPersistantValue(persistence_->CPersistenz(BPersistenz), BName, plat::text::numberToText(value_));
  return true;
}

int32_t MCTurnButton::GetScrollerByPromille() {
  return skin::scrollervalue::toPart(fields.ScrollerMin, fields.ScrollerMax, value_, 1000);
}

int32_t MCTurnButton::GetScrollerByPercent() {
  return skin::scrollervalue::toPart(fields.ScrollerMin, fields.ScrollerMax, value_, 100);
}

double MCTurnButton::GetScrollerByValue() { return value_; }

// An unchanged value is neither saved nor painted unless forced. The command depends on `silent`
// alone, so it goes out even when nothing changed. The other two setters work the same way.
void MCTurnButton::SetScrollerByPromille(int32_t promille, bool silent, bool Paintforceflag) {
  const double v = skin::scrollervalue::fromPart(fields.ScrollerMin, fields.ScrollerMax, promille, 1000);
  if (Paintforceflag || v != value_) {
    StartWert(v);
    Paint();
  }
  if (!silent) PushMe(true);
}

void MCTurnButton::SetScrollerByPercent(int32_t percent, bool silent, bool Paintforceflag) {
  const double v = skin::scrollervalue::fromPart(fields.ScrollerMin, fields.ScrollerMax, percent, 100);
  if (Paintforceflag || v != value_) {
    StartWert(v);
    Paint();
  }
  if (!silent) PushMe(true);
}

void MCTurnButton::SetScrollerByValue(double value, bool silent, bool Paintforceflag) {
  // The limits are applied before the comparison, so it is the limited value that is compared and
  // stored.
  const double v = skin::scrollervalue::clampValue(fields.ScrollerMin, fields.ScrollerMax, value);
  if (Paintforceflag || v != value_) {
    StartWert(v);
    Paint();
  }
  if (!silent) PushMe(true);
}

bool MCTurnButton::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) {
  // The borders do not count: left 10 and width 50 accept x from 11 to 59.
  return BLeft < mausx && mausx < BLeft + BWidth && BTop < mausy && mausy < BTop + BHeight;
}

// A press sends the current value without turning the knob. The master button is pushed
// afterwards, and only if it is not active yet; a missing status counts as 0.
bool MCTurnButton::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  if (!MausMoveCheck(mausx, mausy)) return false;
  PushMe(true);
  if (hasMaster_ && masterButton_) {
    const int32_t masterState = masterButton_->BStatus().value_or(0);
    if (masterState != ElementState::Active && masterState != ElementState::ActiveRollover) masterButton_->PushMe(true);
  }
  return true;
}

void MCTurnButton::sendValue() {
  if (interface_)
    interface_->BefehlDown(BFunctionName, BFunctionValue, BName, elementIndex_, plat::text::numberToText(value_));
}

void MCTurnButton::PushMe(bool) { sendValue(); }

bool MCTurnButton::MausUpCheck(int32_t, int32_t, bool) { return false; }

// Stores before painting and sending, so both use the new value. There is no check for a change,
// so each call saves, paints and sends.
void MCTurnButton::DoScrollControl(int32_t mausx, int32_t mausy) {
  StartWert(GetValueByPromille(mausx, mausy));
  Paint();
  sendValue();
}

void MCTurnButton::Paint() {
  if (plat::text::equalsNoCase(BSubTyp, "turner") && knob_) knob_->Paint(canvas_, this, 0, 0, false, true);
}

void MCTurnButton::readSpecial(const std::string& key, const std::string& value) {
  using plat::text::equalsNoCase;
  const auto number = plat::text::parseNumber(value);
  const int32_t whole = number ? plat::text::toInt32(*number) : 0;
  // Handled before the number test because its value is an element name. The lookup runs during
  // creation, so the master must already be known to appMaster_; otherwise the pointer stays null
  // and presses skip it.
  if (equalsNoCase(key, "MASTER")) {
    if (!value.empty()) {
      masterButton_ = appMaster_ ? dynamic_cast<MCButton*>(appMaster_->GetElement(value)) : nullptr;
      hasMaster_ = true;
    }
  } else if (!number) {
    return;
  } else if (equalsNoCase(key, "jumpstep")) {
    // Keeps its fraction, unlike the whole-number settings below.
    jumpStep_ = *number;
  } else if (equalsNoCase(key, "centerx")) {
    centerX_ = whole;
  } else if (equalsNoCase(key, "Centery")) {
    centerY_ = whole;
  } else if (equalsNoCase(key, "Sense")) {
    sense_ = whole;
  } else if (equalsNoCase(key, "StartAngle")) {
    startAngle_ = whole;
  } else if (equalsNoCase(key, "Range")) {
    range_ = whole;
  }
}

void MCTurnButton::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);
  if (!record) return;
  const MCTransferbutton& tb = *record;
  CF::CopyScrollerAttributes(fields, tb);
  auto make = [&](const std::string& name) { return skin::cf::CreateElementBitmap(args, name); };
  background_ = make(tb.ScrollerBackground);
  head_ = make(tb.ScrollerHead);
  cornerLT_ = make(tb.ScrollerCornerLT);
  cornerRB_ = make(tb.ScrollerCornerRB);
  headLT_ = make(tb.ScrollerHeadLT);
  headRB_ = make(tb.ScrollerHeadRB);
  knob_ = make(tb.Passive);
  patternP_ = make(tb.ResizePattern_P);
  patternA_ = make(tb.ResizePattern_A);
  patternPR_ = make(tb.ResizePattern_PR);
  patternAR_ = make(tb.ResizePattern_AR);
  // Limits that are both 0 span nothing, so the range becomes 0 to 1000.
  if (fields.ScrollerMax == 0 && fields.ScrollerMin == 0) {
    fields.ScrollerMax = 1000;
    fields.ScrollerMin = 0;
  }
  MBMPhasesValue = Phases;
  double start = tb.StartWert;
  if (!BPersistenz.empty() && persistence_) {
    const std::string stored = persistence_->GetPersistantValue(BName, persistence_->CPersistenz(BPersistenz));
    // A stored text that is empty or no number leaves the record's start value in force.
    if (auto n = plat::text::parseNumber(stored); n && !stored.empty()) start = *n;
  }
  StartWert(start);
  // The knob keeps its shortcuts but takes none.
  copyRecordTables(tb, elementIndex_, false, [this](const std::string& k, const std::string& v) { readSpecial(k, v); });
}

void MCTurnButton::LoadGraphics(MCSourceMaster* sourcemaster) {
  for (MCBitmap* b : {background_.get(), head_.get(), knob_.get(), patternP_.get(), patternA_.get(), patternPR_.get(),
                      patternAR_.get()})
    if (b) b->LoadGraphics(sourcemaster, false);
}

// Clears the borrowed pointers, which the press, save and send paths test before use, so those
// steps are skipped afterwards.
void MCTurnButton::UnloadAll() {
  interface_ = nullptr;
  masterButton_ = nullptr;
  persistence_ = nullptr;
  canvas_ = nullptr;
  unloadPictures({&background_, &head_, &cornerLT_, &cornerRB_, &headLT_, &headRB_, &knob_, &patternP_, &patternA_,
                  &patternPR_, &patternAR_});
  tables_.clear();
}

void MCTurnButton::SetLeinwand(ElementCanvas* F) { canvas_ = F; }

bool MCTurnButton::DoFadeControl(int32_t, int32_t) { return false; }

void MCTurnButton::ResetRadioGroup(const std::string&) {}

void MCTurnButton::ResetElement() {}

void MCTurnButton::SetElementState(int32_t, bool, bool) {}
