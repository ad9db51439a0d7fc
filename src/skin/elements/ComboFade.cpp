/*
 * Plays a combo box's rollover back to rest by elapsed clock time, not by counting ticks. start
 * stamps the clock and control restamps it while the pointer hits, so the fade runs from the last
 * hit. Element comes by value, but fadeStart and actualPhase are references, so those writes reach
 * the owner.
 */
#include "skin/elements/ComboFade.h"

#include <cmath>

#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "skin/elements/ElementContract.h"

namespace combofade {

namespace {
constexpr double kFadeBackMs = 240.0;
}

void start(Element e) {
  if (e.state == ElementState::Passive || e.state == ElementState::PassiveRollover)
    e.setState(ElementState::PassiveRollover);
  else if (e.state == ElementState::Active)
    e.setState(ElementState::ActiveRollover);
  e.fadeStart = static_cast<int32_t>(plat::clock::now());
}

bool control(Element e, bool hit) {
  const auto now = plat::clock::now();
  if (hit) {
    e.fadeStart = static_cast<int32_t>(now);
    return true;
  }
  const double elapsed = plat::clock::elapsed(static_cast<uint32_t>(e.fadeStart), now);
  const int32_t k = plat::text::toInt32(elapsed / kFadeBackMs * 1000.0);
  const float f = static_cast<float>(k) / 1000.0f;
  if (f > 1.0f) {
    if (e.state == ElementState::PassiveRollover)
      e.setState(ElementState::Passive);
    else if (e.state == ElementState::ActiveRollover)
      e.setState(ElementState::Active);
    return false;
  }
  if (e.state != ElementState::PassiveRollover && e.state != ElementState::ActiveRollover) return true;
  // Phases count down: with 4 phases, 60 ms gives f = 0.25 and phase 4, 180 ms gives phase 2. At f
  // = 0 this yields 5, past the last, hence the k == 0 case below.
  e.actualPhase = static_cast<int32_t>(std::floor((1.0f - f) * static_cast<float>(e.phases))) + 1;
  if (e.actualPhase < 1) {
    e.actualPhase = 1;
    return true;
  }
  if (k == 0) e.actualPhase = 1;
  e.paint();
  return true;
}

}  // namespace combofade
