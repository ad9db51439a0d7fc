#pragma once
// The LEDs beside the effect groups of the mixer and the effects studio: the
// set of switched-on effects of each scene, and the flicker of a group's LEDs
// while one of its effects is on.
#include <cstdint>
#include <string>

#include "control/AppState.h"

class AppContext;
class FeatureController;
class UB_ToolBox;

class EffectLeds {
 public:
  EffectLeds(AppContext& app, UB_ToolBox& tools) : app_(app), tools_(tools) {}
  // An effect button was clicked: its key joins the set while the button is
  // active and leaves it otherwise; a group left without a key goes dark.
  void SetMixerEffectLeds(int32_t elementIndex, const std::string& key);
  void SetFxEffectLeds(int32_t elementIndex, const std::string& key);
  // Every 125 ms, a new random phase for the LEDs of each switched-on effect
  // of the scene shown.
  void AnimateEffectLeds();

 private:
  void setEffectLeds(KeyedCollection<std::string> AppState::*set, int32_t elementIndex, const std::string& key);
  FeatureController* ledOwner(KeyedCollection<std::string> AppState::*set);
  AppContext& app_;
  UB_ToolBox& tools_;
};
