#pragma once
// Feature controller of the 3D studio ("ANIMATOR"): the members the rest of
// the program calls and the public state it reads. Until its feature is built
// it handles nothing.
#include <cstdint>
#include <string>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"

class qb_3DStudio : public ControllerOf<skin::scenes::Studio3DController> {
 public:
  explicit qb_3DStudio(AppContext& app) : ControllerOf(app) {}
  void FirstInit() override;

  // Store and apply the 3D presets in the mix-level settings.
  virtual void GetAnimPresets() {}
  virtual void SetAnimPresets() {}

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t FULLSCREEN_I = 0, PREVIEWWINDOW_I = 0;
  int32_t SCROLL_HOR_I = 0;  // the horizontal scroller that follows the arranger's bar
};
