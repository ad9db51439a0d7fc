#pragma once
// The properties every skin element answers by name, as its definition sets
// them (the element classes implement the contract), and a ready set of the
// fields for classes that simply keep them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/ElementAttributeTable.h"

// A property's value: text, 32-bit integer or 32-bit floating point.
using ElementAttributeValue = std::variant<std::string, int32_t, float>;

class ElementAttributeContract {
 public:
  virtual ~ElementAttributeContract() = default;
  // Sets the property of that name (spelled exactly as the definition names it,
  // "BMausPOsY" included); false when the element has no such property or it
  // is of another type.
  virtual bool SetElementAttribute(std::string_view /*name*/, const ElementAttributeValue& /*value*/) { return false; }
  // The property's present value; nothing when the element has no such property.
  virtual std::optional<ElementAttributeValue> GetElementAttribute(std::string_view /*name*/) const {
    return std::nullopt;
  }
};

// The element properties, as the attribute table names them.
#define QUELBO_PROPERTY(slot, type, field, place, attribute, reading, absent, property) type property{};
#define QUELBO_DERIVED(type, property, derive) type property{};

// The common properties of every element (`CF::CopyElementAttributes`).
struct ElementAttributeFields : ElementAttributeContract {
  QUELBO_ELEMENT_ATTRIBUTES(QUELBO_PROPERTY, QUELBO_DERIVED, QUELBO_ATTRIBUTE_SKIP, QUELBO_ATTRIBUTE_SKIP,
                            QUELBO_ATTRIBUTE_SKIP)

  bool SetElementAttribute(std::string_view name, const ElementAttributeValue& value) override;
  std::optional<ElementAttributeValue> GetElementAttribute(std::string_view name) const override;
};

// The properties of scrollers, rotary knobs and turntables (`CF::CopyScrollerAttributes`).
struct ScrollerAttributeFields : ElementAttributeContract {
  QUELBO_ELEMENT_ATTRIBUTES(QUELBO_ATTRIBUTE_SKIP, QUELBO_ATTRIBUTE_SKIP, QUELBO_PROPERTY, QUELBO_ATTRIBUTE_SKIP,
                            QUELBO_ATTRIBUTE_SKIP)

  bool SetElementAttribute(std::string_view name, const ElementAttributeValue& value) override;
  std::optional<ElementAttributeValue> GetElementAttribute(std::string_view name) const override;
};

#undef QUELBO_PROPERTY
#undef QUELBO_DERIVED
