#pragma once
// The COMMON element: keeps its record's fields, specials and shortcuts,
// forwards dropped data, draws nothing and takes no mouse input. Other code
// reads what it needs of it (its rectangle, its specials) through the skin
// engine's element getters.
#include <cstdint>
#include <string>

#include "skin/elements/ElementContract.h"
#include "skin/elements/ElementRoutines.h"

class MCCommon : public ElementControl {
 public:
  MCCommon();

  skin::Variant GetValue(const std::string& parameter) override;
  void SetValue(const std::string& parameter, const skin::Variant& value) override;
  skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void CreateElement(const ElementCreateArgs& args) override;
  std::string GetSpecialValue(const std::string& key) override;
  void AddShortCut(const std::string& name, const std::string& value) override;
  void AddSpecial(const std::string& name, const std::string& value) override;
  void UnloadAll() override;
  void SetLeinwand(ElementCanvas* F) override;
  void ActivateDragDrop(bool dragdrop) override;
  void Paint() override;

  const skin::ElementRecordTables& tables() const { return tables_; }

 private:
  MCInterface* interface_ = nullptr;
  MCToolBox2* tool_ = nullptr;
  MCPersistanceMaster2* persistence_ = nullptr;
  int32_t elementIndex_ = 0;
  ElementCanvas* canvas_ = nullptr;
  skin::ElementRecordTables tables_;
  bool dragDrop_ = false;
};
