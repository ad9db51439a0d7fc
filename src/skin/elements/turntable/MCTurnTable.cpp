#include "skin/elements/turntable/MCTurnTable.h"

#include <algorithm>
#include <cmath>

#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "skin/elements/MCButton.h"

namespace {

constexpr double kStandardTurns = 33.0;

// p taken round into 0 .. scale: above it the remainder, below 0 the remainder
// plus one turn (so -1 gives scale - 1 and -scale gives scale).
int32_t wrapPart(int32_t p, int32_t scale) {
  if (p > scale) return p % scale;
  if (p < 0) return p % scale + scale;
  return p;
}

}  // namespace

void MCTurnTable::CreateElement(const ElementCreateArgs& args) {
  MCTurnButton::CreateElement(args);
  noTouch_ = plat::text::equalsNoCase(GetSpecialValue("notouch"), "TRUE");
}

bool MCTurnTable::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  if (noTouch_) return false;
  if (!MausMoveCheck(mausx, mausy)) return false;
  const double g = -plat::text::roundHalfEven(AngleFromCenter(mausx - BLeft - centerX_, mausy - BTop - centerY_));
  const double span = double(fields.ScrollerMax) - fields.ScrollerMin;
  // Range 0 or an empty scroller range has no frame for the grab: the offset stays.
  if (range_ != 0 && span != 0) {
    const double perMille =
        plat::text::roundHalfEven(((g - startAngle_) / range_ * 1000 - fields.ScrollerMin) / span * 1000);
    phasenOffset_ = static_cast<int32_t>(int64_t(perMille) * (MBMPhasesValue - 1) / 1000);
  }
  PushMe(true);
  if (hasMaster_ && masterButton_) {
    const int32_t masterState = masterButton_->BStatus().value_or(0);
    if (masterState != ElementState::Active && masterState != ElementState::ActiveRollover) masterButton_->PushMe(true);
  }
  return true;
}

// The turntable's mapping differs from the knob's at the range's ends: the
// start angle itself gives 0, and a range that passes straight down goes on
// past 0 instead of jumping.
int32_t MCTurnTable::GetValueByPromille(int32_t x, int32_t y) const {
  const double a = AngleFromCenter(x - BLeft - centerX_, y - BTop - centerY_);
  if (a < 0 || sense_ == 0) return 0;
  const double S = startAngle_, R = range_;
  const double E = (startAngle_ + range_) % 360;
  auto scaled = [&](double angle) {
    return R == 0 ? 0 : int32_t(std::clamp(plat::text::roundHalfEven((angle - S) / R * 1000), 0.0, 1000.0));
  };
  if (sense_ > 0 && E >= S) {
    if (S < a && a < S + R) return scaled(a);
    if (a == S) return 0;
    return (a > S || a <= S + R - 360) ? 1000 : 0;
  }
  if (sense_ > 0) {
    if (a >= S) return scaled(a);
    if (E < a && a < S) return 0;
    return scaled(a + 360);
  }
  // A sense below 0 only tells inside from outside.
  if (E > S) return S < a && a < E ? scaled(a) : 0;
  return E < a && a < S ? 1000 : 0;
}

bool MCTurnTable::MausUpCheck(int32_t, int32_t, bool) {
  phasenOffset_ = 0;
  StartWert(0);
  Paint();
  return false;
}

void MCTurnTable::Paint() {
  if (knob_) knob_->Paint(canvas_, this, 0, 0, false, true);
}

void MCTurnTable::SetScrollerByPromille(int32_t promille, bool silent, bool Paintforceflag) {
  MCTurnButton::SetScrollerByPromille(wrapPart(promille, 1000), silent, Paintforceflag);
}

void MCTurnTable::SetScrollerByPercent(int32_t percent, bool silent, bool Paintforceflag) {
  MCTurnButton::SetScrollerByPercent(wrapPart(percent, 100), silent, Paintforceflag);
}

void MCTurnTable::StartPlaying(double speed) {
  turnsPerMinute_ = speed == 0 ? kStandardTurns : speed / 1000.0;
  playing_ = true;
  lastAngle_ = 0;
  startTime_ = plat::clock::now();
}

void MCTurnTable::SetSpeed(int32_t speed) {
  const double turns = speed / 1000.0;
  if (turns == turnsPerMinute_) return;
  if (playing_ && turns != 0.0) {
    // The start time moves so that the angle at this instant stays.
    const double k = turnsPerMinute_ / turns;
    const double now = plat::clock::now();
    startTime_ = static_cast<uint32_t>(int64_t(plat::text::roundHalfEven((1 - k) * now + k * double(startTime_))));
  } else if (playing_) {
    startTime_ = plat::clock::now();  // standing at angle 0 from here; a later speed starts there
  }
  turnsPerMinute_ = turns;
}

void MCTurnTable::StopPlaying() {
  playing_ = false;
  StartWert(0);
  Paint();
  lastAngle_ = 0;
}

bool MCTurnTable::DoPlayControl() {
  if (!playing_) return false;
  int32_t angle = 0;
  if (turnsPerMinute_ != 0.0) {
    const double ms = plat::clock::elapsed(startTime_, plat::clock::now());
    angle =
        static_cast<int32_t>(int64_t(plat::text::roundHalfEven(ms / 1000.0 / (60.0 / turnsPerMinute_) * 360.0)) % 360);
  } else {
    startTime_ = plat::clock::now();
  }
  if (angle != lastAngle_ && range_ != 0) {
    StartWert((double(angle) - startAngle_) / range_ * 1000.0);
    Paint();
  }
  lastAngle_ = angle;
  return playing_;
}
