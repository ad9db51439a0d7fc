#pragma once
// Feature controller of the groove generator's step matrix ("DRUMMATRIX"): the
// members the rest of the program calls and the public state it reads. Until
// its feature is built it handles nothing.
#include <cstdint>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"

class qb_DrumMatrix : public ControllerOf<skin::scenes::DrumMatrixController> {
 public:
  explicit qb_DrumMatrix(AppContext& app) : ControllerOf(app) {}
  void FirstInit() override;

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t MATRIX_I = 0, TAKTLEISTE_I = 0;
  int32_t SCROLL_HOR_I = 0;  // the horizontal scroller that follows the arranger's bar
  bool matrixPlay = false;  // the groove matrix plays
  bool matrixStop = false;
  bool isLoopy = false;
  double playStart = 0.0;
  int32_t padActive = 0;  // the pad held with the mouse, 0 when none
  int32_t sceneHwnd = 0;
};
