#include "skin/elements/ElementRoutines.h"

#include "platform/text/Text.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"

namespace skin::cf {

bool CutToken(std::string& text, std::string_view word) {
  const std::size_t at = plat::text::findNoCase(text, word);
  if (word.empty() || at == std::string::npos) return false;
  text.erase(at, word.size());
  return true;
}

int32_t GetPhaseIndex(std::string_view stateName) {
  static constexpr std::pair<std::string_view, int32_t> kNames[] = {
      {"PassiveRollover", 1}, {"Active", 2}, {"ActiveRollover", 3}, {"Invisible", 4}};
  for (const auto& [name, index] : kNames)
    if (plat::text::equalsNoCase(stateName, name)) return index;
  return 0;
}

int32_t GetResizeFlags(std::string_view alignment, std::string_view direction, std::string_view mode) {
  struct Bit {
    int which;
    std::string_view word;
    int32_t bit;
  };
  static constexpr Bit kBits[] = {{0, "right", 0x4},       {0, "left", 0x1},      {0, "top", 0x2},
                                  {0, "bottom", 0x8},      {1, "horizontal", 0x20}, {1, "vertical", 0x10},
                                  {2, "pattern", 0x400},   {2, "stretch", 0x100},  {2, "brush", 0x800},
                                  {2, "tile", 0x200}};
  const std::string_view texts[] = {alignment, direction, mode};
  int32_t flags = 0;
  for (const auto& b : kBits)
    if (plat::text::findNoCase(texts[b.which], b.word) != std::string::npos) flags |= b.bit;
  return flags;
}

ButtonModeFlags ReadButtonModes(std::string subtype) {
  ButtonModeFlags m;
  CutToken(subtype, "button");
  m.off = plat::text::findNoCase(subtype, "off") != std::string::npos;
  m.on = plat::text::findNoCase(subtype, "on") != std::string::npos;
  m.offrollover = CutToken(subtype, "offrollover");
  m.onrollover = CutToken(subtype, "onrollover");
  m.push = CutToken(subtype, "push");
  m.invisible = CutToken(subtype, "invisible");
  m.nofade = CutToken(subtype, "nofade");
  m.notouch = CutToken(subtype, "notouch");
  m.hold = CutToken(subtype, "hold");
  m.press = CutToken(subtype, "press");
  m.animated = CutToken(subtype, "animated");
  m.shaped = CutToken(subtype, "shaped");
  return m;
}

void CopyElementAttributes(ElementAttributes& e, const MCTransferbutton& r) {
  e.BSubTyp = r.Buttonsubtyp;
  e.BName = r.buttonname;
  e.BHeight = r.height;
  e.BLeft = r.left;
  e.BTop = r.top;
  e.BWidth = r.width;
  e.BRight = e.BLeft + e.BWidth;
  e.BBottom = e.BTop + e.BHeight;
  e.Phases = r.Phases;
  e.QuickTip = r.QuickTip;
  e.scene = r.scene;
  e.BQuicktipWait = r.QuicktipWait;
  e.BClickMaskPath = r.ClickMaskPath;
  e.BFunctionName = r.FunctionName;
  e.BFunctionValue = r.FunctionValue;
  e.BRadiogroup = r.RadioGroup;
  e.BMausPos = r.MausPos;
  e.BMausPosX = r.MausPosX;
  e.BMausPOsY = r.MausPosY;
  e.BFadestarttime = r.fadeStartTime;
  e.BOrder = r.Order;
  e.BPersistenz = r.Persistent;
  e.ResizeAlignment = r.ResizeAlignment;
  e.ResizeDirection = r.ResizeDirection;
  e.ResizeMode = r.ResizeMode;
  if (!e.ResizeAlignment.empty() || !e.ResizeDirection.empty() || !e.ResizeMode.empty())
    e.resizeFlags = GetResizeFlags(e.ResizeAlignment, e.ResizeDirection, e.ResizeMode);
}

void CopyScrollerAttributes(ScrollerAttributes& e, const MCTransferbutton& r) {
  e.ChildIndex = r.ChildIndex;
  e.ScrollerMBMDefaultPhase = r.Defaultphase;
  e.ScrollerMax = r.max;
  e.ScrollerMed = r.Med;
  e.ScrollerMin = r.min;
  e.Pointerwith = r.PoinerWidth;
  e.Pointerheight = r.Pointerheight;
  e.PointerMed = r.PointerMed;
  e.Sliderbehave = r.Behave;
  e.ScrollerDirection = r.Direction;
  e.LowerCurve = r.LowerCurve;
  e.ScrollerOrientation = r.orientation;
  e.UpperCurve = r.UpperCurve;
  e.ScrollerHeadMinSize = r.ScrollerHeadMinSize;
}

std::unique_ptr<MCBitmap> CreateElementBitmap(const skin::BitmapCollection* bitmaps, const std::string& name,
                                              MCInterface* facade, bool forceText) {
  if (name.empty() || !bitmaps) return nullptr;
  const MCTransferBitmap* record = bitmaps->find(name);
  if (!record) return nullptr;
  auto bitmap = std::make_unique<MCBitmap>();
  bitmap->CreateBitmap(*record, facade, forceText);
  return bitmap;
}

}  // namespace skin::cf

namespace skin {

std::string ElementRecordTables::GetSpecialValue(const std::string& key) const {
  for (const auto& [k, v] : specials_)
    if (plat::text::equalsNoCase(k, key)) return v;
  return {};
}

}  // namespace skin

namespace skin {

Variant forwardDrop(MCInterface* facade, bool forwarding, const std::string& FunctionName, const VariantList& values) {
  if (forwarding && facade && plat::text::equalsNoCase(FunctionName, "OLEDragDrop"))
    facade->DragDropEvent(FunctionName, valueAt(values, 0), valueAt(values, 1), valueAt(values, 2),
                          valueAt(values, 3), valueAt(values, 4), valueAt(values, 5));
  return Variant::empty();
}

}  // namespace skin
