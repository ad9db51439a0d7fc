/*
 * Helpers shared by the element classes: one looks up a bitmap record by name and has the CF
 * routine build a picture from it, one reads an element's special settings, and one passes dropped
 * data to the facade. A failed lookup answers a null pointer or an empty text.
 */
#include "skin/elements/ElementRoutines.h"

#include "foundation/CF.h"
#include "platform/text/Text.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"

namespace skin::cf {

std::unique_ptr<MCBitmap> CreateElementBitmap(const ElementCreateArgs& args, const std::string& name, bool forceText) {
  if (name.empty() || !args.bitmapcoll) return nullptr;
  const MCTransferBitmap* record = args.bitmapcoll->find(name);
  if (!record) return nullptr;
  // Passed because the routine takes it, but not read here; the caller learns from the pointer
  // alone whether a picture was made.
  bool present = false;
  std::unique_ptr<MCBitmap> bitmap;
  CF::CreateElementBitmap(present, bitmap, *record, forceText, args.interfaceobject, args.toolobject);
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
    facade->DragDropEvent(FunctionName, valueAt(values, 0), valueAt(values, 1), valueAt(values, 2), valueAt(values, 3),
                          valueAt(values, 4), valueAt(values, 5));
  return Variant::empty();
}

}  // namespace skin
