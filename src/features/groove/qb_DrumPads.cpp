#include "features/groove/qb_DrumPads.h"

#include <cstdio>

#include "skin/engine/SkinEngineFacade.h"

namespace {

constexpr int32_t kDrumPadCount = 16;

// "DP_ED" and the pad in two digits.
std::string editPadElement(int32_t pad) {
  char name[16];
  std::snprintf(name, sizeof name, "DP_ED%02d", pad);
  return name;
}

}  // namespace

void qb_DrumPads::ReopenEditPad() {
  // The pad number indexes the pads' records: a pad outside 1..16 (0 before
  // any panel was opened) reopens pad 1, and whatever the button's command
  // does or does not do, the edit pad ends inside 1..16.
  int32_t pad = editPad;
  if (pad < 1 || pad > kDrumPadCount) pad = 1;
  editPad = -1;
  SkinEngineFacade& skin = app_.skinEngine();
  skin.SetButtonState(skin.GetElementIndex(editPadElement(pad)), "active", true);
  if (editPad < 1 || editPad > kDrumPadCount) editPad = pad;
}
