#pragma once
// Feature controller of the noise generator ("NOISEGENERATOR"): the members
// the rest of the program calls and the public state it reads. Until its
// feature is built it handles nothing.
#include <cstdint>
#include <string>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"

class qb_NoiseGenerator : public ControllerOf<skin::scenes::NoiseGeneratorController> {
 public:
  explicit qb_NoiseGenerator(AppContext& app) : ControllerOf(app) {}
  void FirstInit() override;

  virtual void OrganizeKeyEvent() {}

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t PROGRESS_I = 0, MATRIX_I = 0, TAKTLEISTE_I = 0;
  bool matrixPlay = false;
  bool matrixStop = false;
  bool rec = false;  // records
  int32_t recPos = 0;
  int32_t recLength = 0;
  int32_t absLength = 0;
  int32_t minVal = 0;
  bool fnLoaded = false;  // the analog-synthesizer library has been started
};
