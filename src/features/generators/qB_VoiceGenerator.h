#pragma once
// Feature controller of the voice generator ("VOICEGENERATOR"): the members
// the rest of the program calls and the public state it reads. Until its
// feature is built it handles nothing.
#include <cstdint>
#include <string>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"

class qB_VoiceGenerator : public ControllerOf<skin::scenes::VoiceGeneratorController> {
 public:
  explicit qB_VoiceGenerator(AppContext& app) : ControllerOf(app) {}

  // Stores its text, voice, speed, tune and volume in the application-level settings.
  virtual void GetVGPresetsGlobal() {}
};
