/*
 * Converts a Variant to a double, a 32-bit whole number or a text, with an empty optional for
 * kinds that have no such value. asLong builds on asDouble, so both accept the same kinds.
 */
#include "skin/elements/FacadeValues.h"

#include <cmath>

#include "platform/text/Text.h"

namespace skin {

std::optional<double> asDouble(const Variant& v) {
  switch (v.kind()) {
    case Variant::Kind::Empty:
      return 0.0;
    case Variant::Kind::Number:
      return v.number();
    case Variant::Kind::Text:
      return plat::text::parseNumber(v.text());
    default:
      return std::nullopt;
  }
}

std::optional<int32_t> asLong(const Variant& v) {
  const auto d = asDouble(v);
  if (!d || !std::isfinite(*d)) return std::nullopt;
  // Rounding comes before the range test: 2147483647.4 still fits, while 2147483647.5 rounds to
  // 2147483648 and is refused, since casting it would be undefined.
  const double r = plat::text::roundHalfEven(*d);
  if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(r);
}

std::optional<std::string> asText(const Variant& v) {
  switch (v.kind()) {
    case Variant::Kind::Empty:
      return std::string();
    case Variant::Kind::Number:
      return plat::text::numberToText(v.number());
    case Variant::Kind::Text:
      return v.text();
    default:
      return std::nullopt;
  }
}

}  // namespace skin
