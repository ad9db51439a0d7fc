/*
 * Carries the state handling common to elements drawn from five pictures. createStateElement takes
 * over the record and makes one picture for each state; state_ then holds the current state, and
 * picture maps a state to its bitmap. SetElementVisible and PaintSilent set the state first and
 * then call Paint, while ResetElement goes through SetElementState. releaseStateElement drops the
 * links and pictures at the end.
 */
#include "skin/elements/ButtonElementBase.h"

#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "skin/elements/MCInterface.h"

ButtonElementBase::~ButtonElementBase() = default;

int32_t ButtonElementBase::now() const { return static_cast<int32_t>(plat::clock::now()); }

MCBitmap* ButtonElementBase::picture(int32_t state) const {
  switch (state) {
    case ElementState::Passive:
      return passive_.get();
    case ElementState::PassiveRollover:
      return passiveRollover_.get();
    case ElementState::Active:
      return active_.get();
    case ElementState::ActiveRollover:
      return activeRollover_.get();
    case ElementState::Invisible:
      return invisible_.get();
    default:
      return nullptr;
  }
}

const MCTransferbutton* ButtonElementBase::createStateElement(const ElementCreateArgs& args) {
  buttoncoll_ = args.buttoncoll;
  const MCTransferbutton* record = takeCreateArgs(args);
  if (!record) return nullptr;
  // The mode words are read from BSubTyp, so this has to follow takeCreateArgs, which takes over
  // the record's attributes.
  modes_ = CF::ReadButtonModes(BSubTyp);
  auto make = [&](const std::string& name) { return skin::cf::CreateElementBitmap(args, name); };
  active_ = make(record->Active);
  invisible_ = make(record->Invisible);
  activeRollover_ = make(record->ActiveRollover);
  passive_ = make(record->Passive);
  passiveRollover_ = make(record->PassiveRollover);
  return record;
}

std::unique_ptr<ElementControl> ButtonElementBase::makeMenu(const std::string& recordName) {
  if (!interface_ || !interface_->MakeContextMenu || !buttoncoll_) return nullptr;
  const MCTransferbutton* record = buttoncoll_->find(recordName);
  if (!record) return nullptr;
  return interface_->MakeContextMenu(*record, this);
}

bool ButtonElementBase::inside(int32_t x, int32_t y) const {
  // With BLeft 10 and BWidth 5, x hits from 11 to 14, while 10 and 15 miss; a width of 1 or less
  // can never be hit.
  return BLeft < x && x < BLeft + BWidth && BTop < y && y < BTop + BHeight;
}

void ButtonElementBase::SetText(const std::string& text, const std::string& Textcolor, const std::string& Buttonstate) {
  SetTextOnStatePictures({passive_.get(), passiveRollover_.get(), active_.get(), activeRollover_.get()}, text,
                         Textcolor, Buttonstate);
}

void ButtonElementBase::SetRadioGroup(ElementControl* RGroup, int32_t mindex) {
  radio_ = RGroup;
  // The flag is set even for a null group and outlasts releaseStateElement, so it does not tell
  // whether radio_ can be used.
  radioMember_ = true;
  radioIndex_ = mindex;
}

void ButtonElementBase::SetPlayerGroup(ElementControl* Group, int32_t mindex) {
  player_ = Group;
  playerMember_ = true;
  playerIndex_ = mindex;
}

void ButtonElementBase::PaintSilent(int32_t elementState) {
  BStatus(elementState);
  Paint();
}

void ButtonElementBase::SetElementVisible(bool visiblestate) {
  if (!modes_.invisible) return;
  // Hiding does not keep the earlier state: an Active element that is hidden comes back as
  // Passive. A call that would change nothing paints nothing.
  if (state_ == ElementState::Invisible && visiblestate) {
    BStatus(ElementState::Passive);
    Paint();
  } else if (!visiblestate && state_ != ElementState::Invisible) {
    BStatus(ElementState::Invisible);
    Paint();
  }
}

void ButtonElementBase::ResetElement() {
  if (state_ != ElementState::Passive) SetElementState(ElementState::Passive, true, false);
}

void ButtonElementBase::ResetRadioGroup(const std::string& RadioGroupName) {
  // Only the plain Active state is reset here; an element in ActiveRollover keeps its state.
  if (plat::text::equalsNoCase(RadioGroupName, BRadiogroup) && state_ == ElementState::Active) ResetElement();
}

void ButtonElementBase::releaseStateElement() {
  // The links are forgotten, not deleted; with interface_ null, makeMenu answers null from here
  // on.
  player_ = nullptr;
  radio_ = nullptr;
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  unloadPictures({&invisible_, &passive_, &active_, &activeRollover_, &passiveRollover_});
  tables_.clear();
}
