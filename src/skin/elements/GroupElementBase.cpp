/*
 * Default behaviour for elements that take no part in mouse hits or commands but still carry a
 * state. StartFade moves the state to its rollover form and stamps the time; DoFadeControl then
 * decides on each call whether the fade goes on, and at its end returns the state to the plain
 * form. PushMe and SetElementState finish with the virtual Paint, which is empty here, so a
 * derived class can draw.
 */
#include "skin/elements/GroupElementBase.h"

#include "platform/clock/Clock.h"
#include "platform/text/Text.h"

GroupElementBase::GroupElementBase() { MAUSDOWNEVENT = false; }

skin::Variant GroupElementBase::UniversalObjectBefehl(const std::string&, const skin::VariantList&) {
  return skin::Variant::empty();
}

bool GroupElementBase::MausMoveCheck(int32_t, int32_t, int32_t, int32_t) { return false; }

bool GroupElementBase::MausDownCheck(int32_t, int32_t, int32_t, int32_t, bool) { return false; }

bool GroupElementBase::MausUpCheck(int32_t, int32_t, bool) { return false; }

void GroupElementBase::PushMe(bool) {
  if (state_ == ElementState::Active || state_ == ElementState::ActiveRollover)
    state_ = ElementState::Passive;
  else if (state_ == ElementState::Passive || state_ == ElementState::PassiveRollover)
    state_ = ElementState::Active;
  Paint();
}

void GroupElementBase::LoadGraphics(MCSourceMaster*) {}

void GroupElementBase::SetLeinwand(ElementCanvas* F) { canvas_ = F; }

void GroupElementBase::Paint() {}

void GroupElementBase::StartFade() {
  if (state_ == ElementState::Active)
    SetElementState(ElementState::ActiveRollover);
  else if (state_ == ElementState::Passive)
    SetElementState(ElementState::PassiveRollover);
  BFadestarttime = int32_t(plat::clock::now());
}

bool GroupElementBase::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  if (BLeft < actualMouseX && actualMouseX < BLeft + BWidth && BTop < actualMouseY && actualMouseY < BTop + BHeight) {
    // While the pointer is inside, the start keeps moving to now, so the fade is measured from the
    // last call that found it there.
    BFadestarttime = int32_t(plat::clock::now());
    return true;
  }
  // Moves the start back far enough that the test below fails and the fade ends on this call.
  if (plat::text::findNoCase(BSubTyp, "NOFADE") != std::string::npos) BFadestarttime -= 1000;
  const int32_t elapsed = plat::clock::elapsed(uint32_t(BFadestarttime), plat::clock::now());
  // Holds up to an elapsed time of 500: at 250 the value is 500, at 500 it is 0, at 501 it is -2
  // and the fade is over.
  if (plat::text::toInt32((1.0 - elapsed / 500.0) * 1000.0) >= 0) return true;
  if (state_ == ElementState::PassiveRollover)
    SetElementState(ElementState::Passive);
  else if (state_ == ElementState::ActiveRollover)
    SetElementState(ElementState::Active);
  return false;
}

void GroupElementBase::ResetRadioGroup(const std::string& RadioGroupName) {
  if (plat::text::equalsNoCase(RadioGroupName, BRadiogroup) && state_ == ElementState::Active) ResetElement();
}

void GroupElementBase::ResetElement() {
  // Rollover states are reset as well; an element already passive is not painted again.
  if (state_ != ElementState::Passive) SetElementState(ElementState::Passive);
}

void GroupElementBase::SetElementState(int32_t elementState, bool, bool) {
  state_ = elementState;
  Paint();
}

void GroupElementBase::DoScrollControl(int32_t, int32_t) {}
