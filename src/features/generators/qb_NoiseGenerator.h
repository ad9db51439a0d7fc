#pragma once
// Feature controller of the noise generator ("NOISEGENERATOR"): the members
// the rest of the program calls and the public state it reads. Until its
// feature is built it handles nothing.
#include <cstdint>
#include <string>

#include "app/AppContext.h"

class qb_NoiseGenerator : public ControllerBase {
 public:
  explicit qb_NoiseGenerator(AppContext& app) : ControllerBase(app) {}
  void FirstInit() override;

  virtual void OrganizeKeyEvent() {}

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t PLAY_I = 0, STOP_I = 0, PROGRESS_I = 0, MATRIX_I = 0, TAKTLEISTE_I = 0, INTENSITY_AND_PITCH_I = 0,
      LENGTH_COMBO_I = 0;
  bool matrixPlay = false;
  bool matrixStop = false;
  bool rec = false;  // records
  int32_t recPos = 0;
  int32_t recLength = 0;
  int32_t absLength = 0;
  int32_t minVal = 0;
  int32_t barListIndex = 0;
  bool fnLoaded = false;  // the analog-synthesizer library has been started
};
