/*
 * Ties a numbered list of buttons into a selection of one, with an optional master button beside
 * them. CreateElement looks the members up, finds the current one or activates a default, and
 * gives each its index; later a member reports through Memberpushed, which moves current_ and
 * repaints the old and the new member. PlayMe moves the same current_ by the clock, counted from
 * the time StartMe stored. The group's own state_ is separate from the members' states and only
 * serves its fade and reset calls.
 */
#include "skin/elements/MCRADIOGROUP.h"

#include "foundation/CF.h"
#include "skin/elements/AppMasterContract.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "skin/elements/MCButton.h"

MCRADIOGROUP::MCRADIOGROUP() { MAUSDOWNEVENT = false; }

// Defined here, where MCButton is a complete type: the header only declares it, and destroying
// blankMember_ needs the full class.
MCRADIOGROUP::~MCRADIOGROUP() = default;

ElementControl* MCRADIOGROUP::member(int32_t i) const {
  // The size check also covers the time after UnloadAll, when the list is empty and every index
  // gives nullptr.
  return i >= 1 && std::size_t(i) < members_.size() ? members_[std::size_t(i)] : nullptr;
}

void MCRADIOGROUP::CreateElement(const ElementCreateArgs& args) {
  if (!takeCreateArgs(args)) return;
  copyRecordTables(*args.TB, 0, false);
  AppMasterContract* caller = args.appmasterobject;
  members_.assign(1, nullptr);
  for (int32_t i = 1; i <= 99; ++i) {
    const std::string name = GetSpecialValue("member" + plat::text::zeroPadded(i, 2));
    if (name.empty()) break;
    // The count includes names that find no element, so an index always matches the number in the
    // special's name.
    memberCount_ = i;
    ElementControl* element = caller ? caller->GetElement(name) : nullptr;
    members_.push_back(element);
    // A name that names no element leaves an empty slot that is never the
    // selection, so the group still gets its default below.
    if (!element) continue;
    const auto state = element->BStatus();
    // The last match wins: with members 2 and 4 active, current_ becomes 4. A member that reports
    // no state counts as active.
    if (!state || *state == ElementState::Active || *state == ElementState::ActiveRollover) current_ = i;
    element->SetRadioGroup(this, i);
  }
  const std::string masterName = GetSpecialValue("MASTER");
  if (!masterName.empty()) {
    master_ = caller ? caller->GetElement(masterName) : nullptr;
    hasMaster_ = true;
    // The blank button gets the index after the last member: with five members it sits in slot 6.
    // Selecting it leaves none of the real members lit.
    blankMember_ = std::make_unique<MCButton>();
    members_.push_back(blankMember_.get());
    blankMember_->SetRadioGroup(this, memberCount_ + 1);
  }
  if (current_ == 0) {
    for (int32_t i = 1; i <= memberCount_; ++i) {
      if (ElementControl* m = member(i)) {
        // Set before the member is activated, so a report from it during that call would find
        // itself current and return early.
        current_ = i;
        m->SetElementState(ElementState::Active, true, false);
        break;
      }
    }
  }
}

void MCRADIOGROUP::Memberpushed(int32_t mindex, bool loud) {
  const bool masterLocked = master_ && master_->buttonlocked().value_or(false);
  if (mindex > memberCount_ && hasMaster_) {
    // The blank slot can become the selection only while the master is locked; otherwise the
    // members stay as they are.
    if (!masterLocked) return;
  } else if (hasMaster_ && master_ && !masterLocked) {
    const int32_t masterState = master_->BStatus().value_or(0);
    if ((masterState == ElementState::Passive || masterState == ElementState::PassiveRollover) && loud)
      master_->SetElementStateLoud(ElementState::Active, true);
  }
  if (mindex == current_) return;
  // PaintSilent takes the old member back while current_ still holds its index; after the next
  // line that index is gone.
  if (ElementControl* before = member(current_)) before->PaintSilent(ElementState::Passive);
  current_ = mindex;
  if (ElementControl* now = member(current_)) now->Paint();
}

int32_t MCRADIOGROUP::StartMe(int32_t time) {
  startTime_ = startTime_ == 0 ? int32_t(plat::clock::now()) : time;
  return startTime_;
}

int32_t MCRADIOGROUP::StopMe() {
  startTime_ = 0;
  ResetMe();
  return 0;
}

void MCRADIOGROUP::PlayMe() {
  // Without a step period or members there is no position to light.
  if (StepPeriod <= 0 || memberCount_ <= 0) return;
  const int32_t elapsed = plat::clock::elapsed(uint32_t(startTime_), plat::clock::now());
  // Steps wrap around the list and count from 1. With a StepPeriod of 200, three members and 700
  // ms elapsed, 700 / 200 = 3, 3 % 3 = 0, so member 1 is lit.
  const int32_t position = (elapsed / StepPeriod) % memberCount_ + 1;
  if (position == current_) return;
  if (ElementControl* before = member(current_)) before->PaintSilent(ElementState::Passive);
  current_ = position;
  if (ElementControl* now = member(current_)) now->PaintSilent(ElementState::Active);
}

void MCRADIOGROUP::ResetMe() {
  if (ElementControl* m = member(current_)) m->PaintSilent(ElementState::Passive);
}

skin::Variant MCRADIOGROUP::UniversalObjectBefehl(const std::string&, const skin::VariantList&) {
  return skin::Variant::empty();
}

bool MCRADIOGROUP::MausMoveCheck(int32_t, int32_t, int32_t, int32_t) { return false; }

bool MCRADIOGROUP::MausDownCheck(int32_t, int32_t, int32_t, int32_t, bool) { return false; }

void MCRADIOGROUP::PushMe(bool) {
  state_ = (state_ == ElementState::Active || state_ == ElementState::ActiveRollover) ? ElementState::Passive
                                                                                      : ElementState::Active;
}

bool MCRADIOGROUP::MausUpCheck(int32_t, int32_t, bool) { return false; }

void MCRADIOGROUP::LoadGraphics(MCSourceMaster*) {}

void MCRADIOGROUP::UnloadAll() {
  // The list also holds a plain pointer to the blank button, so it is emptied before that button
  // is destroyed.
  members_.clear();
  blankMember_.reset();
  master_ = nullptr;
  persistence_ = nullptr;
  canvas_ = nullptr;
  tables_.clear();
}

void MCRADIOGROUP::SetLeinwand(ElementCanvas* F) { canvas_ = F; }

void MCRADIOGROUP::Paint() {}

void MCRADIOGROUP::StartFade() {
  if (state_ == ElementState::Active)
    state_ = ElementState::ActiveRollover;
  else if (state_ == ElementState::Passive)
    state_ = ElementState::PassiveRollover;
  BFadestarttime = int32_t(plat::clock::now());
}

bool MCRADIOGROUP::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  // While the mouse is inside, the fade clock restarts on each call, so the fade runs only from
  // the moment the mouse leaves. The edges themselves count as outside.
  if (BLeft < actualMouseX && actualMouseX < BLeft + BWidth && BTop < actualMouseY && actualMouseY < BTop + BHeight) {
    BFadestarttime = int32_t(plat::clock::now());
    return true;
  }
  // Moving the start back by 1000 ms puts it past the 500 ms fade, so the rollover state ends in
  // this same call.
  if (plat::text::findNoCase(BSubTyp, "NOFADE") != std::string::npos) BFadestarttime -= 1000;
  const int32_t elapsed = plat::clock::elapsed(uint32_t(BFadestarttime), plat::clock::now());
  // The fade goes on up to and including 500 ms, where the result is 0; at 501 ms it is -2 and the
  // rollover state falls back to its plain one.
  if (int32_t((1.0 - elapsed / 500.0) * 1000.0) >= 0) return true;
  if (state_ == ElementState::PassiveRollover)
    SetElementState(ElementState::Passive);
  else if (state_ == ElementState::ActiveRollover)
    SetElementState(ElementState::Active);
  return false;
}

void MCRADIOGROUP::ResetRadioGroup(const std::string& RadioGroupName) {
  // Only the plain Active state is reset; ActiveRollover is left alone.
  if (plat::text::equalsNoCase(RadioGroupName, BRadiogroup) && state_ == ElementState::Active) ResetElement();
}

void MCRADIOGROUP::ResetElement() {
  if (state_ != ElementState::Passive) SetElementState(ElementState::Passive);
}

void MCRADIOGROUP::SetElementState(int32_t elementState, bool, bool) {
  state_ = elementState;
  Paint();
}

void MCRADIOGROUP::DoScrollControl(int32_t, int32_t) {}

void MCRADIOGROUP::ActivateDragDrop(bool) {}
