#pragma once
// The routines with which every element class turns its skin record into its
// own state: copying the common and the scroller fields, reading the button
// mode words, state names to numbers, the resize flag word, cutting a word
// out of a text, and the specials and shortcut tables every kind keeps.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skin/database/TransferRecords.h"
#include "skin/elements/ElementContract.h"

class MCBitmap;
class MCInterface;

namespace skin::cf {

// Removes the first occurrence of word (without case) from text; true when
// it was there.
bool CutToken(std::string& text, std::string_view word);

// "Passive" or "" 0, "PassiveRollover" 1, "Active" 2, "ActiveRollover" 3,
// "Invisible" 4 (without case); anything else 0.
int32_t GetPhaseIndex(std::string_view stateName);

// Bits: "right" 4, "left" 1, "top" 2, "bottom" 8 in the alignment; "horizontal"
// 0x20, "vertical" 0x10 in the direction; "pattern" 0x400, "stretch" 0x100,
// "brush" 0x800, "tile" 0x200 in the fill mode.
int32_t GetResizeFlags(std::string_view alignment, std::string_view direction, std::string_view mode);

struct ButtonModeFlags {
  bool on = false, off = false, onrollover = false, offrollover = false, push = false, nofade = false,
       notouch = false, invisible = false, hold = false, animated = false, press = false, shaped = false;
};
ButtonModeFlags ReadButtonModes(std::string subtype);

void CopyElementAttributes(ElementAttributes& element, const MCTransferbutton& record);

// The scroller fields that scrollers, rotary knobs and turntables carry.
struct ScrollerAttributes {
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
};
void CopyScrollerAttributes(ScrollerAttributes& element, const MCTransferbutton& record);

// A state picture of an element: made from the bitmap record of that name,
// when the name is not empty and the collection has it.
std::unique_ptr<MCBitmap> CreateElementBitmap(const skin::BitmapCollection* bitmaps, const std::string& name,
                                              MCInterface* facade, bool forceText = false);

}  // namespace skin::cf

namespace skin {

// The specials (key, value) and shortcuts (message, key string) of an
// element, in the order of its record. Lookups go by key without case; the
// first match wins; a missing key gives "".
class ElementRecordTables {
 public:
  void AddShortCut(const std::string& name, const std::string& value) { shortcuts_.emplace_back(name, value); }
  void AddSpecial(const std::string& name, const std::string& value) { specials_.emplace_back(name, value); }
  std::string GetSpecialValue(const std::string& key) const;
  const std::vector<std::pair<std::string, std::string>>& specials() const { return specials_; }
  const std::vector<std::pair<std::string, std::string>>& shortcuts() const { return shortcuts_; }
  void clear() {
    specials_.clear();
    shortcuts_.clear();
  }

 private:
  std::vector<std::pair<std::string, std::string>> specials_;
  std::vector<std::pair<std::string, std::string>> shortcuts_;
};

}  // namespace skin

namespace skin {

// Value i of a value list; left out when the list is shorter.
inline Variant valueAt(const VariantList& values, std::size_t i) {
  return i < values.size() ? values[i] : Variant::missing();
}

// "OLEDragDrop" (any case) with forwarding on goes to the facade's
// DragDropEvent with the name and Value0 .. Value5 unchanged; anything else
// is ignored. Answers Empty, as every element's UniversalObjectBefehl does.
Variant forwardDrop(MCInterface* facade, bool forwarding, const std::string& FunctionName, const VariantList& values);

}  // namespace skin
