/*
 * Binds buttons named by nine specials to numbered slots and turns the report of a pushed member
 * into pushes of the members that must follow. CreateElement fills the slots and gives each button
 * found its slot number; from then on Memberpushed reads the members' states and pushes others,
 * whose own reports can arrive while the first is still being handled. The fields depth_ and
 * stopping_ are the state such nested calls share.
 */
#include "skin/elements/MCPlayerControl.h"

#include "foundation/CF.h"
#include "platform/clock/Clock.h"
#include "skin/elements/AppMasterContract.h"
#include "skin/elements/MCButton.h"

const char* MCPlayerControl::slotSpecial(int32_t slot) {
  static constexpr const char* kSpecials[kSlots + 1] = {"",     "RECORD",  "FIRSTPOSITION", "REWIND", "PLAY",
                                                        "STOP", "FORWARD", "LASTPOSITION",  "LOOP",   "PAUSE"};
  return slot >= 1 && slot <= kSlots ? kSpecials[slot] : "";
}

void MCPlayerControl::CreateElement(const ElementCreateArgs& args) {
  if (!takeCreateArgs(args)) return;
  copyRecordTables(*args.TB, 0, false);
  for (int32_t slot = 1; slot <= kSlots; ++slot) {
    const std::string name = GetSpecialValue(slotSpecial(slot));
    if (name.empty()) continue;
    // A named slot counts as bound even when no button is found for it, so isBound can be true
    // while member returns nullptr.
    bound_[std::size_t(slot)] = true;
    // Only a button made before the group can report to it; anything else
    // leaves the slot empty.
    ElementControl* element = args.appmasterobject ? args.appmasterobject->GetElement(name) : nullptr;
    if (!dynamic_cast<MCButton*>(element)) continue;
    members_[std::size_t(slot)] = element;
    element->SetPlayerGroup(this, slot);
  }
}

ElementControl* MCPlayerControl::member(int32_t slot) const {
  return slot >= 1 && slot <= kSlots ? members_[std::size_t(slot)] : nullptr;
}

bool MCPlayerControl::isBound(int32_t slot) const { return slot >= 1 && slot <= kSlots && bound_[std::size_t(slot)]; }

bool MCPlayerControl::isActive(int32_t slot) const {
  ElementControl* m = member(slot);
  // An empty slot or a member without a state reads as Invisible, so isActive and isPassive are
  // both false for it.
  const int32_t s = m ? m->BStatus().value_or(ElementState::Invisible) : ElementState::Invisible;
  return s == ElementState::Active || s == ElementState::ActiveRollover;
}

bool MCPlayerControl::isPassive(int32_t slot) const {
  ElementControl* m = member(slot);
  const int32_t s = m ? m->BStatus().value_or(ElementState::Invisible) : ElementState::Invisible;
  return s == ElementState::Passive || s == ElementState::PassiveRollover;
}

void MCPlayerControl::push(int32_t slot) {
  if (ElementControl* m = member(slot)) m->PushMe(true);
}

void MCPlayerControl::startPlay() {
  // While stop releases the members, nothing may switch play on again: a
  // released loop or record would otherwise restart the playback that stop
  // just ended.
  if (!stopping_) push(Play);
}

void MCPlayerControl::Memberpushed(int32_t mindex, bool) {
  if (depth_ >= kMaxCascadeDepth) return;
  ++depth_;
  switch (mindex) {
    case Record:
      // With play already active, or with no play member at all, play is not passive and record
      // pushes nothing.
      if (isActive(Record) && isPassive(Play))
        startPlay();
      else if (!isActive(Record))
        push(Stop);
      break;
    case Play:
      if (isPassive(Play)) push(Stop);
      break;
    case Stop:
      if (isActive(Stop)) {
        // Releasing a member can lead back into this case through its own report. Only the
        // outermost stop clears stopping_, so startPlay stays blocked until the last member is
        // released.
        const bool outer = !stopping_;
        stopping_ = true;
        if (isActive(Play)) push(Play);
        if (isActive(Loop)) push(Loop);
        if (isActive(Record)) push(Record);
        if (outer) stopping_ = false;
      }
      break;
    case Loop:
      if (isPassive(Play)) startPlay();
      break;
    default:
      break;
  }
  --depth_;
}

int32_t MCPlayerControl::StartMe(int32_t time) {
  // The first call after a stop takes the clock and ignores time; later calls store the time
  // passed in.
  startTime_ = startTime_ == 0 ? int32_t(plat::clock::now()) : time;
  return startTime_;
}

int32_t MCPlayerControl::StopMe() {
  startTime_ = 0;
  ResetMe();
  return 0;
}

void MCPlayerControl::PlayMe() {}

void MCPlayerControl::ResetMe() {}

void MCPlayerControl::UnloadAll() {
  members_.fill(nullptr);
  persistence_ = nullptr;
  canvas_ = nullptr;
  interface_ = nullptr;
  tables_.clear();
}
