/*
 * Builds what an element test feeds to the skin code: a button record filled from the short form,
 * and picture records filed under their own names.
 */
#include "support/kit/elements/ElementRecord.h"

namespace testsupport {

MCTransferbutton elementRecord(const ElementRecord& r) {
  MCTransferbutton b;
  b.buttonname = r.name;
  b.Buttonsubtyp = r.subtype;
  b.FunctionName = r.function;
  b.scene = r.scene;
  b.left = r.place.left;
  b.top = r.place.top;
  b.width = r.place.width();
  b.height = r.place.height();
  b.Passive = r.passive;
  b.Active = r.active;
  // Record fields not assigned here keep the defaults of MCTransferbutton.
  for (const auto& [key, value] : r.specials) b.AddSpecial(key, value);
  return b;
}

void addPictures(skin::BitmapCollection& to, const std::vector<std::string>& names, const std::string& subtype,
                 const std::string& text) {
  for (const auto& name : names) {
    MCTransferBitmap b;
    b.name = name;
    b.SubTyp = subtype;
    // "Knob" gets the path "Knob.bmp", whatever the subtype.
    b.Path = name + ".bmp";
    b.text = text;
    to.add(name, b);
  }
}

}  // namespace testsupport
