#pragma once
// Feature controller of the hyper generator ("HYPERGENERATOR"): the members
// the rest of the program calls and the public state it reads. Until its
// feature is built it handles nothing.
#include <cstdint>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"

class qb_HyperGenerator : public ControllerOf<skin::scenes::HyperGeneratorController> {
 public:
  explicit qb_HyperGenerator(AppContext& app) : ControllerOf(app) {}
  void FirstInit() override;

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t MATRIX_I = 0, TAKTLEISTE_I = 0;
  int32_t SCROLL_HOR_I = 0;  // the horizontal scroller that follows the arranger's bar
  bool matrixPlay = false;
  bool matrixStop = false;
  bool isLoopy = false;
  double playStart = 0.0;
  int32_t sceneHwnd = 0;
};
