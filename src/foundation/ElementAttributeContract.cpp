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

template <class Fields, std::size_t N>
const Field<Fields>* findField(const Field<Fields> (&table)[N], std::string_view name) {
  const auto it = std::find_if(std::begin(table), std::end(table), [name](const Field<Fields>& f) { return f.name == name; });
  return it == std::end(table) ? nullptr : it;
}

template <class Fields, std::size_t N>
bool setField(const Field<Fields> (&table)[N], Fields& fields, std::string_view name, const ElementAttributeValue& value) {
  const Field<Fields>* field = findField(table, name);
  if (field == nullptr) return false;
  return std::visit(
      [&fields, &value](auto member) {
        using Type = std::remove_reference_t<decltype(fields.*member)>;
        const Type* typed = std::get_if<Type>(&value);
        if (typed == nullptr) return false;
        fields.*member = *typed;
        return true;
      },
      field->member);
}

template <class Fields, std::size_t N>
std::optional<ElementAttributeValue> getField(const Field<Fields> (&table)[N], const Fields& fields, std::string_view name) {
  const Field<Fields>* field = findField(table, name);
  if (field == nullptr) return std::nullopt;
  return std::visit([&fields](auto member) { return ElementAttributeValue(fields.*member); }, field->member);
}

using E = ElementAttributeFields;
const Field<E> kElementFields[] = {
    {"BSubTyp", &E::BSubTyp},
    {"BName", &E::BName},
    {"BHeight", &E::BHeight},
    {"BLeft", &E::BLeft},
    {"BTop", &E::BTop},
    {"BWidth", &E::BWidth},
    {"BRight", &E::BRight},
    {"BBottom", &E::BBottom},
    {"Phases", &E::Phases},
    {"QuickTip", &E::QuickTip},
    {"scene", &E::scene},
    {"BQuicktipWait", &E::BQuicktipWait},
    {"BClickMaskPath", &E::BClickMaskPath},
    {"BFunctionName", &E::BFunctionName},
    {"BFunctionValue", &E::BFunctionValue},
    {"BRadiogroup", &E::BRadiogroup},
    {"BMausPos", &E::BMausPos},
    {"BMausPosX", &E::BMausPosX},
    {"BMausPOsY", &E::BMausPOsY},
    {"BFadestarttime", &E::BFadestarttime},
    {"BOrder", &E::BOrder},
    {"BPersistenz", &E::BPersistenz},
    {"ResizeAlignment", &E::ResizeAlignment},
    {"ResizeDirection", &E::ResizeDirection},
    {"ResizeMode", &E::ResizeMode},
    {"resizeFlags", &E::resizeFlags},
};

using S = ScrollerAttributeFields;
const Field<S> kScrollerFields[] = {
    {"ChildIndex", &S::ChildIndex},
    {"ScrollerMBMDefaultPhase", &S::ScrollerMBMDefaultPhase},
    {"ScrollerMax", &S::ScrollerMax},
    {"ScrollerMed", &S::ScrollerMed},
    {"ScrollerMin", &S::ScrollerMin},
    {"Pointerwith", &S::Pointerwith},
    {"Pointerheight", &S::Pointerheight},
    {"PointerMed", &S::PointerMed},
    {"Sliderbehave", &S::Sliderbehave},
    {"ScrollerDirection", &S::ScrollerDirection},
    {"LowerCurve", &S::LowerCurve},
    {"ScrollerOrientation", &S::ScrollerOrientation},
    {"UpperCurve", &S::UpperCurve},
    {"ScrollerHeadMinSize", &S::ScrollerHeadMinSize},
};

}  // namespace

bool ElementAttributeFields::SetElementAttribute(std::string_view name, const ElementAttributeValue& value) {
  return setField(kElementFields, *this, name, value);
}

std::optional<ElementAttributeValue> ElementAttributeFields::GetElementAttribute(std::string_view name) const {
  return getField(kElementFields, *this, name);
}

bool ScrollerAttributeFields::SetElementAttribute(std::string_view name, const ElementAttributeValue& value) {
  return setField(kScrollerFields, *this, name, value);
}

std::optional<ElementAttributeValue> ScrollerAttributeFields::GetElementAttribute(std::string_view name) const {
  return getField(kScrollerFields, *this, name);
}
