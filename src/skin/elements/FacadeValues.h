#pragma once
// Conversions of the values the universal commands and the facade take: a
// value left out converts to nothing, an Empty value to 0 or "", a number is
// rounded half to even, a text must hold a number to become one.
#include <cstdint>
#include <optional>
#include <string>

#include "skin/elements/Variant.h"

namespace skin {

// A signed 32-bit whole number; nothing when the value is left out, is no
// number or lies outside the 32-bit range.
std::optional<int32_t> asLong(const Variant& v);
std::optional<double> asDouble(const Variant& v);
std::optional<std::string> asText(const Variant& v);

}  // namespace skin
