#pragma once
// The generators' step matrices as the main loop keeps them: each pass the
// engine's views of the scene shown redraw, and the generator whose scene
// shows takes over a pattern the engine changed and moves its playheads; a
// switch to its scene copies its pattern again; the song's stop stops the
// generators' playback too. Which generator that is comes from the feature
// rows: the owner of the scene shown; what it does is its own.
#include <string_view>

#include "control/AppContext.h"

class qb_AudioProxy;

class GeneratorMatrices {
 public:
  GeneratorMatrices(AppContext& app, qb_AudioProxy& proxy) : app_(app), proxy_(proxy) {}

  // Every pass: the engine's views of the scene shown redraw, and a
  // generator scene takes over a pattern the song changed.
  void UpdateEngineWindows();
  void UpdateGeneratorMatrix();
  // A switch to a generator's scene.
  void RefreshMatrixDisplays();
  void StopGenerators();
  // The playheads of the generator on screen.
  void FollowPlayback();
  // The playheads of a generator that stopped, one generator a pass.
  void OrganizeMatrixStop();

 private:
  // The controller whose row owns the scene; nullptr when none does.
  FeatureController* ownerOf(std::string_view scene);
  FeatureController* shownOwner();

  AppContext& app_;
  qb_AudioProxy& proxy_;
};
