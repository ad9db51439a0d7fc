// Leaving a scene: what plays in the scene being left is stopped, through
// its STOP button where it has one (so the owner's own stop command runs),
// and its metronome and similar toggles are set passive loudly; the owner
// of the scene says which (FeatureController::LeavingScene).
#include "engine/qb_AudioProxy.h"
#include "engine/qb_WavPlayer.h"
#include "foundation/Guarded.h"
#include "platform/text/Text.h"
#include "skin/scenes/MCSceneOrganizer.h"

namespace skin::scenes {

using plat::text::equalsNoCase;

void MCSceneOrganizer::OrganizePlay(const std::string& newScene) {
  FeatureRegistry& c = n_.controllers;
  SkinEngineFacade& skin = n_.skin;
  auto push = [&](int32_t button) { guarded([&] { skin.PushButton(button); }); };
  auto passive = [&](int32_t button) { guarded([&] { skin.SetButtonStateAndSend(button, "passive", true); }); };
  auto playing = [&](int32_t playButton) {
    std::string state = "passive";
    guarded([&] { state = skin.GetButtonState(playButton); });
    return equalsNoCase(state, "active");
  };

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
      push(arranger.STOP_I);
  }

  // 4: the scene being left stops what plays in it, as its controller says.
  const FeatureRegistry::Entry* owner = c.ownerOfScene(actualScene);
  if (owner == nullptr || owner->controller == nullptr) return;
  std::vector<LeaveStep> steps;
  guarded([&] { steps = owner->controller->LeavingScene(equalsNoCase(newScene, actualScene)); });
  using K = LeaveStep::Kind;
  for (const LeaveStep& step : steps) {
    switch (step.kind) {
      case K::Push:
        push(step.button);
        break;
      case K::PushIfActive:
        if (playing(step.whenActive)) push(step.button);
        break;
      case K::Passive:
        passive(step.button);
        break;
      case K::StopMainPlay:
        guarded([&] { n_.proxy.R_MainPlay(0); });
        break;
    }
  }
}

}  // namespace skin::scenes
