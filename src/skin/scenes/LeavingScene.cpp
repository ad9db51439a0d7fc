// Leaving a scene: what plays in the scene being left is stopped and its
// metronome and similar toggles go off. The arrangement stops as its Stop
// does; the owner of the scene stops its own by its own members
// (FeatureController::LeaveScene), so that no command goes out through the
// skin and back.
#include "engine/qb_WavPlayer.h"
#include "foundation/Guarded.h"
#include "platform/text/Text.h"
#include "skin/scenes/MCSceneOrganizer.h"

namespace skin::scenes {

using plat::text::equalsNoCase;

void MCSceneOrganizer::OrganizePlay(const std::string& newScene) {
  FeatureRegistry& c = n_.controllers;

  if (poolInUse) {  // 1
    if (n_.wavPlayer) guarded([&] { n_.wavPlayer->PlayerStop(); });
    if (c.view<ArrangerController>().mp3_Player)
      guarded([&] { c.view<ArrangerController>().mp3_Player->PlayerStop(); });
  }
  const SceneOfFeature next = sceneRow(newScene);
  if (next.shows == SceneShows::Pool) return;  // 2

  ArrangerController& arranger = c.view<ArrangerController>();  // 3
  if (arranger.isPlaying && !(sceneRow(actualScene).songPlaysOn && next.songPlaysOn)) {
    if (next.quiet)
      guarded([&] { arranger.TuStop(); });
    else
      guarded([&] { arranger.stopPushed(); });
  }

  // 4: the scene being left stops what plays in it.
  const FeatureRegistry::Entry* owner = c.ownerOfScene(actualScene);
  if (owner == nullptr || owner->controller == nullptr) return;
  guarded([&] { owner->controller->LeaveScene(equalsNoCase(newScene, actualScene)); });
}

}  // namespace skin::scenes
