#include "foundation/CF.h"

#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace text = plat::text;

namespace {

MCInterface* g_interfaceObject = nullptr;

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

void SetInterfaceObject(MCInterface* interfaceObject) { g_interfaceObject = interfaceObject; }

MCInterface* InterfaceObject() { return g_interfaceObject; }

MCToolBox2& ToolBox() {
  static MCToolBox2 toolBox;
  return toolBox;
}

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

int32_t GetResizeFlags(std::string_view alignment, std::string_view direction, std::string_view mode) {
  struct Word {
    int text;  // 0 alignment, 1 direction, 2 fill mode
    std::string_view word;
    int32_t bit;
  };
  static constexpr Word kWords[] = {
      {0, "right", ResizeRight},       {0, "left", ResizeLeft},         {0, "top", ResizeTop},
      {0, "bottom", ResizeBottom},     {1, "horizontal", ResizeHorizontal}, {1, "vertical", ResizeVertical},
      {2, "pattern", ResizePattern},   {2, "stretch", ResizeStretch},   {2, "brush", ResizeBrush},
      {2, "tile", ResizeTile},
  };
  const std::string_view texts[] = {alignment, direction, mode};
  int32_t flags = 0;
  for (const Word& w : kWords) {
    if (text::findNoCase(texts[w.text], w.word) != std::string::npos) flags |= w.bit;
  }
  return flags;
}

ButtonModeFlags ReadButtonModes(std::string_view subType) {
  std::string copy(subType);
  ButtonModeFlags m;
  CutToken(copy, "button");
  // Looked for before the rollover words go, so "offrollover" also sets off.
  m.off = text::findNoCase(copy, "off") != std::string::npos;
  m.on = text::findNoCase(copy, "on") != std::string::npos;
  m.offrollover = CutToken(copy, "offrollover");
  m.onrollover = CutToken(copy, "onrollover");
  m.push = CutToken(copy, "push");
  m.invisible = CutToken(copy, "invisible");
  m.nofade = CutToken(copy, "nofade");
  m.notouch = CutToken(copy, "notouch");
  m.hold = CutToken(copy, "hold");
  m.press = CutToken(copy, "press");
  m.animated = CutToken(copy, "animated");
  m.shaped = CutToken(copy, "shaped");
  return m;
}

int32_t GetPhaseIndex(std::string_view stateName) {
  static constexpr std::pair<std::string_view, int32_t> kNames[] = {{"PassiveRollover", PhasePassiveRollover},
                                                                    {"Active", PhaseActive},
                                                                    {"ActiveRollover", PhaseActiveRollover},
                                                                    {"Invisible", PhaseInvisible}};
  for (const auto& [name, index] : kNames) {
    if (text::equalsNoCase(stateName, name)) return index;
  }
  return PhasePassive;
}

void WriteAuthorDebug(std::string_view line) {
  plat::files::appendAll("c:\\vdebug.txt", text::toCp1252("qBAutor: " + std::string(line) + "\r\n"));
}

bool CutToken(std::string& textIn, std::string_view word) {
  const std::size_t at = text::findNoCase(textIn, word);
  if (word.empty() || at == std::string::npos) return false;
  textIn.erase(at, word.size());
  return true;
}

}  // namespace CF
