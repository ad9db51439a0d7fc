#pragma once
// The element-definition routines: every skin element class turns its
// definition from the skin database into its own state with these when its
// CreateElement runs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/ElementAttributeContract.h"
#include "foundation/Guarded.h"
#include "foundation/MCToolBox2.h"

class MCInterface;  // the element facade object (skin elements)
// The skin database's element and picture records.
class MCTransferbutton;
class MCTransferBitmap;

// The resize words as one flag word: edges and directions in the low byte,
// the fill mode in the second.
enum ResizeFlags : int32_t {
  ResizeLeft = 0x1,
  ResizeTop = 0x2,
  ResizeRight = 0x4,
  ResizeBottom = 0x8,
  ResizeVertical = 0x10,
  ResizeHorizontal = 0x20,
  ResizeStretch = 0x100,
  ResizeTile = 0x200,
  ResizePattern = 0x400,
  ResizeBrush = 0x800,
};

// The button mode words of an element's sub-type text.
struct ButtonModeFlags {
  bool on = false;
  bool off = false;
  bool onrollover = false;
  bool offrollover = false;
  bool push = false;
  bool nofade = false;
  bool notouch = false;
  bool invisible = false;
  bool hold = false;
  bool animated = false;
  bool press = false;
  bool shaped = false;
};

// The element states by number.
enum PhaseIndex : int32_t {
  PhasePassive = 0,
  PhasePassiveRollover = 1,
  PhaseActive = 2,
  PhaseActiveRollover = 3,
  PhaseInvisible = 4,
};

namespace CF {

// Marks the picture present and puts a new picture, built from its definition,
// into the slot. Works on any picture class with
// CreateBitmap(definition, facade, forceText, toolBox); the facade and tool box
// are the element's own (its create arguments). A failing build still leaves
// the flag set and the new picture in the slot.
template <class Bitmap>
void CreateElementBitmap(bool& present, std::unique_ptr<Bitmap>& slot, const MCTransferBitmap& definition,
                         bool forceText, MCInterface* facade, MCToolBox2* toolBox) {
  present = true;
  slot = std::make_unique<Bitmap>();
  guarded([&] { slot->CreateBitmap(definition, facade, forceText, toolBox); });
}

// Sets the common properties on the element, each on its own (a property the
// element lacks is skipped); resizeFlags only when a resize text is not empty.
// These two read the database's records and live with them
// (skin/database/ElementAttributeCopy.cpp).
void CopyElementAttributes(ElementAttributeContract& element, const MCTransferbutton& definition);
void CopyScrollerAttributes(ElementAttributeContract& element, const MCTransferbutton& definition);

int32_t GetResizeFlags(std::string_view alignment, std::string_view direction, std::string_view mode);
ButtonModeFlags ReadButtonModes(std::string_view subType);
// "Passive" or "" 0, "PassiveRollover" 1, "Active" 2, "ActiveRollover" 3,
// "Invisible" 4 (without case); any other text 0.
int32_t GetPhaseIndex(std::string_view stateName);

// Appends "qBAutor: " and the text as one line to "c:\vdebug.txt"; a file
// that cannot be written loses the line.
void WriteAuthorDebug(std::string_view text);
// Removes the word's first occurrence (without case) from the text; true when it was there.
bool CutToken(std::string& text, std::string_view word);

}  // namespace CF
