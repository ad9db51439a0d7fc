#pragma once
// The value model the scroller and the rotary knob share: a double inside
// ScrollerMin .. ScrollerMax, also read and set per mille and per cent of the
// range. A range of one number makes every conversion that divides by it give
// 0 (getters) or the one number (setters).
#include <algorithm>
#include <cstdint>

#include "platform/text/Text.h"

namespace skin::scrollervalue {

// The value at `part` of `whole` (per mille: 1000, per cent: 100), the part
// clamped to 0 .. whole first.
inline double fromPart(int32_t min, int32_t max, int32_t part, int32_t whole) {
  part = std::clamp(part, 0, whole);
  return min + double(max - min) * (double(part) / whole);
}

// Per mille (whole 1000) or per cent (100) of the value, to the nearest.
inline int32_t toPart(int32_t min, int32_t max, double value, int32_t whole) {
  if (max == min) return 0;
  return plat::text::toInt32((value - min) / double(max - min) * whole);
}

// The value clamped into the range; an inverted range clamps the other way.
inline double clampValue(int32_t min, int32_t max, double v) {
  if (min < max) {
    if (v > max) v = max;
    if (v < min) v = min;
  } else {
    if (v < max) v = max;
    if (v > min) v = min;
  }
  return v;
}

}  // namespace skin::scrollervalue
