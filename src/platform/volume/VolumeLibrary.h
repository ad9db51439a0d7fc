#pragma once
// The volume library's one entry point the program calls: it nudges the
// system's volume control with two values and answers 0. Nothing here has a
// volume control to nudge, so it only counts the calls and keeps the values.
#include <cstdint>

namespace plat::volume {

int32_t QuelboVolume_TriggerVolume(int32_t first, int32_t second);

struct Triggers {
  int count = 0;
  int32_t first = 0;
  int32_t second = 0;
};
// The calls so far (tests).
Triggers triggers();
void resetTriggers();

}  // namespace plat::volume
