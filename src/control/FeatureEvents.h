#pragma once
// The events a feature controller takes through TakeEvent, as the router
// hands them on: their names (compared without case) and readers of their
// values. Each reader answers nothing when a value is missing or no number,
// and the controller then leaves the event alone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/Text.h"
#include "skin/elements/Variant.h"

namespace featureevents {

// A combo box closed on an entry: value4 the list position (-1: none chosen).
inline constexpr std::string_view kComboBox = "ComboBoxEvent";
// A slider pad moved: value1 x, value2 y.
inline constexpr std::string_view kSlider = "SliderChanged";
// A text field lost the keyboard focus; its text is to be taken.
inline constexpr std::string_view kLostFocus = "LostFocus";
// The universal events an element raises for the feature that owns it; the
// communication object hands these, and only these, to the router.
inline constexpr std::string_view kElementEvents[] = {kComboBox, kSlider, kLostFocus};
// A step-matrix cell changed: value0 column, value1 row (both from 1), value2
// the cell's state, value3 the kind of change (0 when not given).
inline constexpr std::string_view kMatrix = "MatrixEvent";

inline bool is(const std::string& eventName, std::string_view event) {
  return plat::text::equalsNoCase(eventName, event);
}

// A published element index of 0 or -1 names no element.
inline bool isElement(int32_t element, int32_t published) { return published > 0 && element == published; }

inline std::optional<double> numberAt(const skin::VariantList& values, std::size_t i) {
  const skin::Variant& v = skin::valueAt(values, i);
  if (v.isNumber()) return v.number();
  if (v.isText()) return plat::text::parseNumber(v.text());
  return std::nullopt;
}

inline std::optional<int32_t> wholeAt(const skin::VariantList& values, std::size_t i) {
  const auto n = numberAt(values, i);
  if (!n) return std::nullopt;
  return plat::text::toInt32(*n);
}

// The chosen position of a combo-box event; nothing when the list closed
// without one (a close forced from outside, before a context menu for instance).
inline std::optional<int32_t> chosenEntry(const skin::VariantList& values) {
  const auto chosen = wholeAt(values, 4);
  if (!chosen || *chosen < 0) return std::nullopt;
  return chosen;
}

struct Point {
  double x = 0, y = 0;
};
inline std::optional<Point> sliderPoint(const skin::VariantList& values) {
  const auto x = numberAt(values, 1);
  const auto y = numberAt(values, 2);
  if (!x || !y) return std::nullopt;
  return Point{*x, *y};
}

struct Cell {
  int32_t x = 0, y = 0, state = 0, kind = 0;
};
inline Cell matrixCell(const skin::VariantList& values) {
  return {wholeAt(values, 0).value_or(0), wholeAt(values, 1).value_or(0), wholeAt(values, 2).value_or(0),
          wholeAt(values, 3).value_or(0)};
}

}  // namespace featureevents
