#pragma once
// Feature controller of the options ("OPTIONBOX"): the members the rest of the
// program calls and the public state it reads. Until its feature is built it
// handles nothing.
#include <cstdint>

#include "control/AppContext.h"

class qb_Options : public ControllerBase {
 public:
  explicit qb_Options(AppContext& app) : ControllerBase(app) {}
  void FirstInit() override;

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t ANIMATION_I = 0, PICTURE_I = 0, LABEL_PATH_I = 0, STARTHELP_I = 0, STARTSHORTCUT_I = 0;
  int32_t offsetTracks = 0;
};
