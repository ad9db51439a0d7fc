#pragma once
// Feature controller of the about page ("IMPRESSUM"): the members the rest of
// the program calls and the public state it reads. Until its feature is built
// it handles nothing.
#include <cstdint>

#include "control/AppContext.h"

class qb_Impressum : public ControllerBase {
 public:
  explicit qb_Impressum(AppContext& app) : ControllerBase(app) {}
};
