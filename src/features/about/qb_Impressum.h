#pragma once
// Feature controller of the about page ("IMPRESSUM"): four passive elements
// whose pictures and texts come from the skin; it only knows them as its own.
#include <cstdint>
#include <string>

#include "control/AppContext.h"

class qb_Impressum : public ControllerBase {
 public:
  explicit qb_Impressum(AppContext& app) : ControllerBase(app) {}
  void FirstInit() override;
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;

  int32_t TEXT_OBEN_I = 0, BACKGROUND_OBEN_I = 0, BACKGROUND_UNTEN_I = 0, VERSION_I = 0;
};
