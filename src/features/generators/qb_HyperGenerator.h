#pragma once
// Feature controller of the hyper generator ("HYPERGENERATOR"): the step
// synthesizer scene of StepSynthScene with the "HG_" elements and the
// engine's hyper calls.
#include "features/generators/StepSynthScene.h"

class qb_HyperGenerator : public StepSynthScene<skin::scenes::HyperGeneratorController> {
 public:
  explicit qb_HyperGenerator(AppContext& app);
  static const StepSynthNames names;

 protected:
  int32_t& trackIndex() override { return HYPERTRACK_I; }
};
