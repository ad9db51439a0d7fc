#pragma once
// An element's skin record written the short way, and the picture records
// its states name.
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "skin/elements/ElementContract.h"

namespace testsupport {

// The part of an element's skin record most tests write.
struct ElementRecord {
  std::string name{};
  std::string subtype{};
  std::string function{};
  std::string scene{};
  plat::Rect place = plat::Rect::fromSize(0, 0, 0, 0);
  std::string passive{};
  std::string active{};
  std::vector<std::pair<std::string, std::string>> specials{};
};

inline MCTransferbutton elementRecord(const ElementRecord& r) {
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
  for (const auto& [key, value] : r.specials) b.AddSpecial(key, value);
  return b;
}

// Picture records of these names (path "<name>.bmp", the text for a text
// field drawn on them) in the collection.
inline void addPictures(skin::BitmapCollection& to, const std::vector<std::string>& names,
                        const std::string& subtype = "BMP", const std::string& text = "") {
  for (const auto& name : names) {
    MCTransferBitmap b;
    b.name = name;
    b.SubTyp = subtype;
    b.Path = name + ".bmp";
    b.text = text;
    to.add(name, b);
  }
}

}  // namespace testsupport
