// Leaving a scene: what plays in the scene being left is stopped, through
// its STOP button where it has one (so the owner's own stop command runs),
// and its metronome and similar toggles are set passive loudly.
#include "engine/qb_AudioProxy.h"
#include "engine/qb_WavPlayer.h"
#include "foundation/Guarded.h"
#include "platform/text/Text.h"
#include "skin/scenes/MCSceneOrganizer.h"
#include "skin/scenes/SceneNameMatch.h"

namespace skin::scenes {

using plat::text::equalsNoCase;
namespace names = SceneNames;

void MCSceneOrganizer::OrganizePlay(const std::string& newScene) {
  FeatureRegistry& c = n_.controllers;
  SkinEngineFacade& skin = n_.skin;
  auto push = [&](int32_t button) { guarded([&] { skin.PushButton(button); }); };
  auto passive = [&](int32_t button) { guarded([&] { skin.SetButtonState(button, "passive", true); }); };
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
  if (equalsNoCase(newScene, names::SAMPLEPOOL)) return;  // 2

  ArrangerController& arranger = c.view<ArrangerController>();  // 3
  if (arranger.isPlaying &&
      !(isAny(actualScene, {names::MAIN, names::MIXER}) && isAny(newScene, {names::MAIN, names::MIXER}))) {
    if (sceneRow(newScene).quiet)
      guarded([&] { arranger.TuStop(); });
    else
      push(arranger.STOP_I);
  }

  if (equalsNoCase(actualScene, names::RECORDINGSTUDIO)) {  // 4
    RecordingStudioController& studio = c.view<RecordingStudioController>();
    studio.fillList = false;
    if (studio.Playing || studio.rec) push(studio.STOP_I);
    if (studio.grabPlay) push(studio.GRABBING_STOP_I);
    if (studio.isClicky) passive(studio.METRO_I);
  } else if (equalsNoCase(actualScene, names::FXBOX)) {
    SampleEditorController& editor = c.view<SampleEditorController>();
    const bool pageChange = equalsNoCase(newScene, names::FXBOX);
    // A move to the editor's "TIME" page leaves its metronome and A as they are.
    if (pageChange && equalsNoCase(editor.actualSubScene, "TIME")) return;
    if (!pageChange && editor.playEditor) push(editor.STOP_I);
    if (editor.isClicky) passive(editor.METRO_I);
    if (editor.isA) passive(editor.A_I);
  } else if (equalsNoCase(actualScene, names::VOICEGENERATOR)) {
    if (c.view<VoiceGeneratorController>().isSpeaking) push(c.view<VoiceGeneratorController>().STOP_I);
  } else if (equalsNoCase(actualScene, names::ANIMATOR)) {
    guarded([&] { n_.proxy.R_MainPlay(0); });
  } else if (isAny(actualScene, {names::BASSGENERATOR, names::HYPERGENERATOR})) {
    StepGeneratorController& generator =
        equalsNoCase(actualScene, names::BASSGENERATOR)
            ? static_cast<StepGeneratorController&>(c.view<BassGeneratorController>())
            : static_cast<StepGeneratorController&>(c.view<HyperGeneratorController>());
    if (playing(generator.PLAY_I)) push(generator.STOP_I);
    if (generator.isClicky) passive(generator.METRO_I);
  } else if (equalsNoCase(actualScene, names::NOISEGENERATOR)) {
    if (playing(c.view<NoiseGeneratorController>().PLAY_I)) push(c.view<NoiseGeneratorController>().STOP_I);
  } else if (equalsNoCase(actualScene, names::DRUMMATRIX)) {
    DrumMatrixController& matrix = c.view<DrumMatrixController>();
    if (playing(matrix.PLAY_I)) push(matrix.STOP_I);
    if (matrix.isClicky) passive(matrix.METRONOME_I);
  }
}

}  // namespace skin::scenes
