#pragma once
// The COMMON element: keeps its record's fields, specials and shortcuts,
// forwards dropped data, draws nothing and takes no mouse input. Other code
// reads what it needs of it (its rectangle, its specials) through the skin
// engine's element getters.
#include <cstdint>
#include <string>

#include "skin/elements/ElementBase.h"

class MCCommon : public ElementBase {
 public:
  MCCommon();

  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void CreateElement(const ElementCreateArgs& args) override;
  void UnloadAll() override;
  void SetLeinwand(ElementCanvas* F) override;
  void Paint() override;

 private:
  ElementCanvas* canvas_ = nullptr;
};
