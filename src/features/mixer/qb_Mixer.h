#pragma once
// Feature controller of the mixer and its master effects ("MIXER"): the
// members the rest of the program calls and the public state it reads. Until
// its feature is built it handles nothing.
#include <cstdint>
#include <string>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"

class qb_Mixer : public ControllerOf<skin::scenes::MixerController> {
 public:
  explicit qb_Mixer(AppContext& app) : ControllerOf(app) {}
  void FirstInit() override;

  // Master effects into and out of the mix-level settings.
  virtual void GetMixerFX() {}
  virtual void SetMixerFX() {}

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t EFF_LED_ACTIVE01_I = 0, EFF_LED_ACTIVE02_I = 0, BO_LED_ACTIVE01_I = 0, BO_LED_ACTIVE02_I = 0;
  int32_t mixerOffset = 0;  // the first track the mixer shows
};
