/*
 * Keeps one optional picture per element state: create makes them from the names in the record,
 * load fills those that exist, and of picks the one for a state. After unload every slot is null,
 * so create has to run again before load or of can find a picture.
 */
#include "skin/elements/StateBitmaps.h"

#include "skin/database/TransferRecords.h"
#include "skin/elements/ElementRoutines.h"

void StateBitmaps::create(const ElementCreateArgs& args, const MCTransferbutton& record) {
  auto make = [&](const std::string& name) { return skin::cf::CreateElementBitmap(args, name); };
  active = make(record.Active);
  invisible = make(record.Invisible);
  activeRollover = make(record.ActiveRollover);
  passive = make(record.Passive);
  passiveRollover = make(record.PassiveRollover);
}

void StateBitmaps::load(MCSourceMaster* sourcemaster) const {
  for (MCBitmap* b : {active.get(), passive.get(), activeRollover.get(), passiveRollover.get(), invisible.get()})
    if (b) b->LoadGraphics(sourcemaster, false);
}

void StateBitmaps::unload() {
  for (auto* slot : {&invisible, &passive, &active, &activeRollover, &passiveRollover}) {
    if (*slot) (*slot)->UnloadAll();
    slot->reset();
  }
}

// The set keeps ownership, so the pointer is good only until the next create or unload; null means
// an unknown state or a picture that was not made.
MCBitmap* StateBitmaps::of(int32_t state) const {
  switch (state) {
    case ElementState::Passive:
      return passive.get();
    case ElementState::PassiveRollover:
      return passiveRollover.get();
    case ElementState::Active:
      return active.get();
    case ElementState::ActiveRollover:
      return activeRollover.get();
    case ElementState::Invisible:
      return invisible.get();
    default:
      return nullptr;
  }
}
