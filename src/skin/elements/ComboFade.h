#pragma once
// The rollover fade the two combo boxes share: StartFade turns the resting
// state into its rollover state; DoFadeControl, called each tick while the
// element is in the engine's fade list, plays the rollover phases back and
// returns to the resting state 240 ms after the pointer left the hit area.
#include <cstdint>
#include <functional>

namespace combofade {

struct Element {
  int32_t state = 0;
  int32_t phases = 0;
  int32_t& fadeStart;                           // BFadestarttime, system milliseconds
  int32_t& actualPhase;                         // the phase the state picture draws
  std::function<void(int32_t state)> setState;  // SetElementState(state, true)
  std::function<void()> paint;                  // a full paint
};

void start(Element e);
// True keeps the element in the fade list.
bool control(Element e, bool hit);

}  // namespace combofade
