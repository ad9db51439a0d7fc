#pragma once
// Feature controller of the bass generator ("BASSGENERATOR"): the step
// synthesizer scene of StepSynthScene with the "BG_" elements and the
// engine's bass calls, which add slides up and down.
#include "features/generators/StepSynthScene.h"

class qb_BassGenerator : public StepSynthScene<skin::scenes::BassGeneratorController> {
 public:
  explicit qb_BassGenerator(AppContext& app);
  static const StepSynthNames names;

 protected:
  int32_t& trackIndex() override { return BASSTRACK_I; }
};
