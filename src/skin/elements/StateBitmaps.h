#pragma once
// The five state pictures of an element (passive, passive rollover, active,
// active rollover, invisible), each missing when the record names none or
// the picture collection lacks it: made, loaded, looked up by state and
// released in the orders the element kinds share.
#include <cstdint>
#include <memory>

#include "skin/elements/ElementContract.h"
#include "skin/elements/MCBitmap.h"

struct StateBitmaps {
  std::unique_ptr<MCBitmap> passive, passiveRollover, active, activeRollover, invisible;

  // Made from the record's picture names: active, invisible, active rollover,
  // passive, passive rollover.
  void create(const ElementCreateArgs& args, const MCTransferbutton& record);
  // Active, passive, active rollover, passive rollover, invisible.
  void load(MCSourceMaster* sourcemaster) const;
  // Invisible, passive, active, active rollover, passive rollover.
  void unload();
  // The picture of a state (0 to 4); nullptr for another state or a missing one.
  MCBitmap* of(int32_t state) const;
};
