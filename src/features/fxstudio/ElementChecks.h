#pragma once
// What both halves of the effects studio share: the checks they make on what
// an element reports, and how they read the numbers of presets and settings.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/text/Text.h"

namespace fxstudio {

// An element's state text says it is pressed in.
inline bool active(const std::string& state) { return plat::text::equalsNoCase(state, "active"); }
// The reported element is this one; 0 stands for none.
inline bool is(int32_t index, int32_t element) { return element > 0 && index == element; }

// The equalizer preset list's slots that hold a curve.
inline constexpr int32_t kEqSlots = 8;

// A number as the settings and the preset tables hold it; the empty text is none.
inline std::optional<double> numeric(const std::string& text) {
  if (plat::text::trim(text).empty()) return std::nullopt;
  return plat::text::parseNumber(plat::text::trim(text));
}

}  // namespace fxstudio
