/*
 * Reads and writes the fields of the two attribute classes by property name. Each class has a
 * constant table, built from the shared attribute list, that pairs a name with a pointer to the
 * member; setField and getField look the name up there and reach the member through std::visit.
 * Setting and getting use the same table, so a name that can be set can also be read.
 */
#include "foundation/ElementAttributeContract.h"

#include <algorithm>
#include <utility>

namespace {

// One table per field set: the property's name and the member that holds it.
template <class Fields>
using FieldPointer = std::variant<std::string Fields::*, int32_t Fields::*, float Fields::*>;

template <class Fields>
struct Field {
  std::string_view name;
  FieldPointer<Fields> member;
};

// The comparison is exact, case included, and runs through the table in order; an unknown name
// gives nullptr, which the callers turn into false or an empty optional.
template <class Fields, std::size_t N>
const Field<Fields>* findField(const Field<Fields> (&table)[N], std::string_view name) {
  const auto it =
      std::find_if(std::begin(table), std::end(table), [name](const Field<Fields>& f) { return f.name == name; });
  return it == std::end(table) ? nullptr : it;
}

template <class Fields, std::size_t N>
bool setField(const Field<Fields> (&table)[N], Fields& fields, std::string_view name,
              const ElementAttributeValue& value) {
  const Field<Fields>* field = findField(table, name);
  if (field == nullptr) return false;
  return std::visit(
      [&fields, &value](auto member) {
        using Type = std::remove_reference_t<decltype(fields.*member)>;
        // The value must hold exactly the member's type, as nothing is converted: an int32_t
        // offered to a float member gives a null pointer here, the member keeps its old value and
        // the caller gets false, the same answer as for an unknown name.
        const Type* typed = std::get_if<Type>(&value);
        if (typed == nullptr) return false;
        fields.*member = *typed;
        return true;
      },
      field->member);
}

template <class Fields, std::size_t N>
std::optional<ElementAttributeValue> getField(const Field<Fields> (&table)[N], const Fields& fields,
                                              std::string_view name) {
  const Field<Fields>* field = findField(table, name);
  if (field == nullptr) return std::nullopt;
  return std::visit([&fields](auto member) { return ElementAttributeValue(fields.*member); }, field->member);
}

// Name and member pointer come from the same macro argument, so the two can't drift apart; the
// trailing comma makes each expansion one table entry.
#define QUELBO_PROPERTY(slot, type, field, place, attribute, reading, absent, property) {#property, &Fields::property},
#define QUELBO_DERIVED(type, property, derive) {#property, &Fields::property},

template <class Fields>
const Field<Fields> kElementFields[] = {QUELBO_ELEMENT_ATTRIBUTES(
    QUELBO_PROPERTY, QUELBO_DERIVED, QUELBO_ATTRIBUTE_SKIP, QUELBO_ATTRIBUTE_SKIP, QUELBO_ATTRIBUTE_SKIP)};

// The handler's position in the argument list selects the kind of entry: the third place fills
// this table, the first two fill the element table above.
template <class Fields>
const Field<Fields> kScrollerFields[] = {QUELBO_ELEMENT_ATTRIBUTES(
    QUELBO_ATTRIBUTE_SKIP, QUELBO_ATTRIBUTE_SKIP, QUELBO_PROPERTY, QUELBO_ATTRIBUTE_SKIP, QUELBO_ATTRIBUTE_SKIP)};

#undef QUELBO_PROPERTY
#undef QUELBO_DERIVED

}  // namespace

bool ElementAttributeFields::SetElementAttribute(std::string_view name, const ElementAttributeValue& value) {
  return setField(kElementFields<ElementAttributeFields>, *this, name, value);
}

std::optional<ElementAttributeValue> ElementAttributeFields::GetElementAttribute(std::string_view name) const {
  return getField(kElementFields<ElementAttributeFields>, *this, name);
}

bool ScrollerAttributeFields::SetElementAttribute(std::string_view name, const ElementAttributeValue& value) {
  return setField(kScrollerFields<ScrollerAttributeFields>, *this, name, value);
}

std::optional<ElementAttributeValue> ScrollerAttributeFields::GetElementAttribute(std::string_view name) const {
  return getField(kScrollerFields<ScrollerAttributeFields>, *this, name);
}
