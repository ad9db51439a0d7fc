/*
 * Connects the scene on screen with the engine and with the controller that owns that scene. The
 * owner is looked up again on each call, so no controller pointer is kept across a scene switch.
 * Redraw requests go to the engine as command words through the proxy; pattern, stop and playhead
 * work is handed to the controllers, whose answer decides whether a walk over the entries goes on.
 */
#include "app/GeneratorMatrices.h"

#include <string>

#include "control/ArrangerController.h"
#include "engine/EngineWords.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/Guarded.h"

// Null also when the owning entry has no controller.
FeatureController* GeneratorMatrices::ownerOf(std::string_view scene) {
  const FeatureRegistry::Entry* owner = app_.features.ownerOfScene(scene);
  return owner != nullptr ? owner->controller : nullptr;
}

FeatureController* GeneratorMatrices::shownOwner() { return ownerOf(app_.organizer().actualScene()); }

void GeneratorMatrices::UpdateEngineWindows() {
  const bool fullScreen = app_.state.FullScreen3D;
  // Each word has its own guard, so one that fails does not hold back the next.
  const auto send = [&](std::string_view word) { guarded([&] { proxy_.R_SendProxyCommand(std::string(word), 0); }); };
  // The scene, asked for once: nothing changes it between these questions.
  const SceneOfFeature* scene = app_.features.scene(app_.organizer().actualScene());
  switch (scene != nullptr ? scene->arranger : ArrangerView::None) {
    case ArrangerView::Animator:
      send(SendProxyCommandWords::Update3D);
      if (!fullScreen) send(SendProxyCommandWords::UpdateArranger);
      break;
    case ArrangerView::Song:
    case ArrangerView::TrackStrip:
      send(SendProxyCommandWords::UpdateArranger);
      break;
    case ArrangerView::OwnTrack:
      send(SendProxyCommandWords::UpdateArranger);
      UpdateGeneratorMatrix();
      break;
    case ArrangerView::None:
      break;
  }
  // Asked apart from the switch: the pool can lie over a scene, so its redraw may follow another
  // or go out alone.
  if (app_.organizer().poolInUse() && !fullScreen) send(SendProxyCommandWords::UpdateSampleWindow);
}

void GeneratorMatrices::UpdateGeneratorMatrix() {
  if (FeatureController* shown = shownOwner()) shown->ShowEnginePattern(true);
}

void GeneratorMatrices::RefreshMatrixDisplays() {
  if (FeatureController* shown = shownOwner()) shown->ShowEnginePattern(false);
}

void GeneratorMatrices::StopGenerators() {
  // The generator of the scene shown stops; with none there, one that plays unseen.
  if (FeatureController* shown = shownOwner(); shown != nullptr && shown->StopWithSong(true)) return;
  // A shown controller that did not stop above is asked again here, now with false; the first true
  // ends the walk.
  for (const FeatureRegistry::Entry& e : app_.features.entries())
    if (e.controller != nullptr && e.controller->StopWithSong(false)) return;
}

void GeneratorMatrices::FollowPlayback() {
  FeatureController* shown = shownOwner();
  if (shown == nullptr) return;
  const bool songPlays = app_.features.view<ArrangerController>().isPlaying;
  shown->FollowPlayback(songPlays);
}

void GeneratorMatrices::OrganizeMatrixStop() {
  for (const FeatureRegistry::Entry& e : app_.features.entries())
    if (e.controller != nullptr && e.controller->EndStoppedPlayheads()) return;
}
