#pragma once
// What every element class shares beyond the element-definition routines:
// its state pictures by bitmap name, its specials and shortcut tables, and
// the forwarding of dropped data.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CF.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/ElementContract.h"

class MCBitmap;
class MCInterface;

namespace skin::cf {

// A state picture of an element, made by the element-definition routine from
// the bitmap record of that name in the element's create arguments (with its
// facade and tool box); nullptr when the name is empty or the collection lacks
// it (the picture is absent).
std::unique_ptr<MCBitmap> CreateElementBitmap(const ElementCreateArgs& args, const std::string& name,
                                              bool forceText = false);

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

// "OLEDragDrop" (any case) with forwarding on goes to the facade's
// DragDropEvent with the name and Value0 .. Value5 unchanged; anything else
// is ignored. Answers Empty, as every element's UniversalObjectBefehl does.
Variant forwardDrop(MCInterface* facade, bool forwarding, const std::string& FunctionName, const VariantList& values);

}  // namespace skin
