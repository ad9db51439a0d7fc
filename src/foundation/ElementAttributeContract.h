#pragma once
// The properties every skin element answers by name, as its definition sets
// them (the element classes implement the contract), and a ready set of the
// fields for classes that simply keep them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// A property's value: text, 32-bit integer or 32-bit floating point.
using ElementAttributeValue = std::variant<std::string, int32_t, float>;

class ElementAttributeContract {
 public:
  virtual ~ElementAttributeContract() = default;
  // Sets the property of that name (spelled exactly as the definition names it,
  // "BMausPOsY" included); false when the element has no such property or it
  // is of another type.
  virtual bool SetElementAttribute(std::string_view /*name*/, const ElementAttributeValue& /*value*/) {
    return false;
  }
  // The property's present value; nothing when the element has no such property.
  virtual std::optional<ElementAttributeValue> GetElementAttribute(std::string_view /*name*/) const {
    return std::nullopt;
  }
};

// The common properties of every element (`CF::CopyElementAttributes`).
struct ElementAttributeFields : ElementAttributeContract {
  std::string BSubTyp;
  std::string BName;
  int32_t BHeight = 0;
  int32_t BLeft = 0;
  int32_t BTop = 0;
  int32_t BWidth = 0;
  int32_t BRight = 0;
  int32_t BBottom = 0;
  int32_t Phases = 0;
  std::string QuickTip;
  std::string scene;
  int32_t BQuicktipWait = 0;
  std::string BClickMaskPath;
  std::string BFunctionName;
  std::string BFunctionValue;
  std::string BRadiogroup;
  float BMausPos = 0;
  float BMausPosX = 0;
  float BMausPOsY = 0;
  int32_t BFadestarttime = 0;
  std::string BOrder;
  std::string BPersistenz;
  std::string ResizeAlignment;
  std::string ResizeDirection;
  std::string ResizeMode;
  int32_t resizeFlags = 0;

  bool SetElementAttribute(std::string_view name, const ElementAttributeValue& value) override;
  std::optional<ElementAttributeValue> GetElementAttribute(std::string_view name) const override;
};

// The properties of scrollers, rotary knobs and turntables (`CF::CopyScrollerAttributes`).
struct ScrollerAttributeFields : ElementAttributeContract {
  int32_t ChildIndex = 0;
  int32_t ScrollerMBMDefaultPhase = 0;
  int32_t ScrollerMax = 0;
  int32_t ScrollerMed = 0;
  int32_t ScrollerMin = 0;
  int32_t Pointerwith = 0;
  int32_t Pointerheight = 0;
  int32_t PointerMed = 0;
  std::string Sliderbehave;
  std::string ScrollerDirection;
  std::string LowerCurve;
  std::string ScrollerOrientation;
  std::string UpperCurve;
  int32_t ScrollerHeadMinSize = 0;

  bool SetElementAttribute(std::string_view name, const ElementAttributeValue& value) override;
  std::optional<ElementAttributeValue> GetElementAttribute(std::string_view name) const override;
};
