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

}  // namespace

namespace CF {

void CopyElementAttributes(ElementAttributeContract& e, const MCTransferbutton& d) {
  set(e, "BSubTyp", d.Buttonsubtyp);
  set(e, "BName", d.buttonname);
  set(e, "BHeight", d.height);
  set(e, "BLeft", d.left);
  set(e, "BTop", d.top);
  set(e, "BWidth", d.width);
  if (const auto right = sumOf(e, "BLeft", "BWidth")) set(e, "BRight", *right);
  if (const auto bottom = sumOf(e, "BTop", "BHeight")) set(e, "BBottom", *bottom);
  set(e, "Phases", d.Phases);
  set(e, "QuickTip", d.QuickTip);
  set(e, "scene", d.scene);
  set(e, "BQuicktipWait", d.QuicktipWait);
  set(e, "BClickMaskPath", d.ClickMaskPath);
  set(e, "BFunctionName", d.FunctionName);
  set(e, "BFunctionValue", d.FunctionValue);
  set(e, "BRadiogroup", d.RadioGroup);
  set(e, "BMausPos", d.MausPos);
  set(e, "BMausPosX", d.MausPosX);
  set(e, "BMausPOsY", d.MausPosY);
  set(e, "BFadestarttime", d.fadeStartTime);
  set(e, "BOrder", d.Order);
  set(e, "BPersistenz", d.Persistent);
  set(e, "ResizeAlignment", d.ResizeAlignment);
  set(e, "ResizeDirection", d.ResizeDirection);
  set(e, "ResizeMode", d.ResizeMode);
  const std::string alignment = get<std::string>(e, "ResizeAlignment").value_or("");
  const std::string direction = get<std::string>(e, "ResizeDirection").value_or("");
  const std::string mode = get<std::string>(e, "ResizeMode").value_or("");
  if (!alignment.empty() || !direction.empty() || !mode.empty()) {
    set(e, "resizeFlags", GetResizeFlags(alignment, direction, mode));
  }
}

void CopyScrollerAttributes(ElementAttributeContract& e, const MCTransferbutton& d) {
  set(e, "ChildIndex", d.ChildIndex);
  set(e, "ScrollerMBMDefaultPhase", d.Defaultphase);
  set(e, "ScrollerMax", d.max);
  set(e, "ScrollerMed", d.Med);
  set(e, "ScrollerMin", d.min);
  set(e, "Pointerwith", d.PoinerWidth);
  set(e, "Pointerheight", d.Pointerheight);
  set(e, "PointerMed", d.PointerMed);
  set(e, "Sliderbehave", d.Behave);
  set(e, "ScrollerDirection", d.Direction);
  set(e, "LowerCurve", d.LowerCurve);
  set(e, "ScrollerOrientation", d.orientation);
  set(e, "UpperCurve", d.UpperCurve);
  set(e, "ScrollerHeadMinSize", d.ScrollerHeadMinSize);
}

}  // namespace CF
