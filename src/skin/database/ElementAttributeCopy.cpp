// The element-definition routines that read the skin database's records:
// declared with the other routines in foundation/CF.h, defined here beside
// the records they read, so the foundation does not depend on the database.
#include <optional>
#include <variant>

#include "foundation/CF.h"
#include "skin/database/TransferRecords.h"

namespace {

template <class Value>
void set(ElementAttributeContract& element, std::string_view name, Value value) {
  element.SetElementAttribute(name, ElementAttributeValue(std::move(value)));
}

template <class Value>
std::optional<Value> get(const ElementAttributeContract& element, std::string_view name) {
  const auto value = element.GetElementAttribute(name);
  const Value* typed = value ? std::get_if<Value>(&*value) : nullptr;
  return typed ? std::optional<Value>(*typed) : std::nullopt;
}

// The sum of two integer properties the element holds; nothing when it lacks one.
std::optional<int32_t> sumOf(const ElementAttributeContract& element, std::string_view a, std::string_view b) {
  const auto first = get<int32_t>(element, a);
  const auto second = get<int32_t>(element, b);
  if (!first || !second) return std::nullopt;
  return static_cast<int32_t>(static_cast<uint32_t>(*first) + static_cast<uint32_t>(*second));
}

// The properties the copy works out from those it has set: the rectangle's
// right and bottom edges, and the resize flags when any resize word is set.
std::optional<int32_t> rightEdge(const ElementAttributeContract& e) { return sumOf(e, "BLeft", "BWidth"); }
std::optional<int32_t> bottomEdge(const ElementAttributeContract& e) { return sumOf(e, "BTop", "BHeight"); }
std::optional<int32_t> resizeFlagsOf(const ElementAttributeContract& e) {
  const std::string alignment = get<std::string>(e, "ResizeAlignment").value_or("");
  const std::string direction = get<std::string>(e, "ResizeDirection").value_or("");
  const std::string mode = get<std::string>(e, "ResizeMode").value_or("");
  if (alignment.empty() && direction.empty() && mode.empty()) return std::nullopt;
  return CF::GetResizeFlags(alignment, direction, mode);
}

#define QUELBO_COPY(slot, type, field, place, attribute, reading, absent, property) set(e, #property, d.field);
#define QUELBO_DERIVE(type, property, derive) \
  if (const auto value = derive(e)) set(e, #property, *value);

}  // namespace

namespace CF {

void CopyElementAttributes(ElementAttributeContract& e, const MCTransferbutton& d) {
  QUELBO_ELEMENT_ATTRIBUTES(QUELBO_COPY, QUELBO_DERIVE, QUELBO_ATTRIBUTE_SKIP, QUELBO_ATTRIBUTE_SKIP,
                            QUELBO_ATTRIBUTE_SKIP)
}

void CopyScrollerAttributes(ElementAttributeContract& e, const MCTransferbutton& d) {
  QUELBO_ELEMENT_ATTRIBUTES(QUELBO_ATTRIBUTE_SKIP, QUELBO_ATTRIBUTE_SKIP, QUELBO_COPY, QUELBO_ATTRIBUTE_SKIP,
                            QUELBO_ATTRIBUTE_SKIP)
}

}  // namespace CF
