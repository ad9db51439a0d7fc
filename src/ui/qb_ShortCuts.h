#pragma once
// Feature controller of the shortcut help ("SHORTCUTBOX"): the members the
// rest of the program calls and the public state it reads. Until its feature
// is built it handles nothing.
#include <cstdint>

#include "control/AppContext.h"

class qb_ShortCuts : public ControllerBase {
 public:
  explicit qb_ShortCuts(AppContext& app) : ControllerBase(app) {}
};
