// Leaving a scene: what plays in the scene being left is stopped, through
// its STOP button where it has one (so the owner's own stop command runs),
// and its metronome and similar toggles are set passive loudly.
#include "engine/qb_AudioProxy.h"
#include "engine/qb_WavPlayer.h"
#include "platform/text/Text.h"
#include "skin/engine/Guarded.h"
#include "skin/scenes/MCSceneOrganizer.h"
#include "skin/scenes/SceneNameMatch.h"

namespace skin::scenes {

using skin::engine::guarded;
using plat::text::equalsNoCase;
namespace names = SceneNames;

void MCSceneOrganizer::OrganizePlay(const std::string& newScene) {
    FeatureControllers& c = n_.controllers;
    SkinEngineFacade& skin = n_.skin;
    auto push = [&](int32_t button) { guarded([&] { skin.PushButton(button); }); };
    auto passive = [&](int32_t button) { guarded([&] { skin.SetButtonState(button, "passive", true); }); };
    auto playing = [&](int32_t playButton) {
        std::string state = "passive";
        guarded([&] { state = skin.GetButtonState(playButton); });
        return equalsNoCase(state, "active");
    };

    if (poolInUse) {                                                                        // 1
        if (c.wavPlayer) guarded([&] { c.wavPlayer->PlayerStop(); });
        if (c.arranger->mp3_Player) guarded([&] { c.arranger->mp3_Player->PlayerStop(); });
    }
    if (equalsNoCase(newScene, names::SAMPLEPOOL)) return;                                 // 2

    ArrangerController& arranger = *c.arranger;                                             // 3
    if (arranger.isPlaying && !(isAny(actualScene, {names::MAIN, names::MIXER}) &&
                                isAny(newScene, {names::MAIN, names::MIXER}))) {
        if (isAny(newScene, {names::CHORDGENERATOR, names::RECORDINGSTUDIO, names::FXBOX, names::VOICEGENERATOR,
                             names::NOISEGENERATOR}))
            guarded([&] { arranger.TuStop(); });
        else
            push(arranger.STOP_I);
    }

    if (equalsNoCase(actualScene, names::RECORDINGSTUDIO)) {                               // 4
        RecordingStudioController& studio = *c.recordingStudio;
        studio.fillList = false;
        if (studio.Playing || studio.rec) push(studio.STOP_I);
        if (studio.grabPlay) push(studio.GRABBING_STOP_I);
        if (studio.isClicky) passive(studio.METRO_I);
    } else if (equalsNoCase(actualScene, names::FXBOX)) {
        SampleEditorController& editor = *c.sampleEditor;
        const bool pageChange = equalsNoCase(newScene, names::FXBOX);
        // A move to the editor's "TIME" page leaves its metronome and A as they are.
        if (pageChange && equalsNoCase(editor.actualSubScene, "TIME")) return;
        if (!pageChange && editor.playEditor) push(editor.STOP_I);
        if (editor.isClicky) passive(editor.METRO_I);
        if (editor.isA) passive(editor.A_I);
    } else if (equalsNoCase(actualScene, names::VOICEGENERATOR)) {
        if (c.voiceGenerator->isSpeaking) push(c.voiceGenerator->STOP_I);
    } else if (equalsNoCase(actualScene, names::ANIMATOR)) {
        guarded([&] { n_.proxy.R_MainPlay(0); });
    } else if (isAny(actualScene, {names::BASSGENERATOR, names::HYPERGENERATOR})) {
        StepGeneratorController& generator = equalsNoCase(actualScene, names::BASSGENERATOR)
                                                  ? static_cast<StepGeneratorController&>(*c.bassGenerator)
                                                  : static_cast<StepGeneratorController&>(*c.hyperGenerator);
        if (playing(generator.PLAY_I)) push(generator.STOP_I);
        if (generator.isClicky) passive(generator.METRO_I);
    } else if (equalsNoCase(actualScene, names::NOISEGENERATOR)) {
        if (playing(c.noiseGenerator->PLAY_I)) push(c.noiseGenerator->STOP_I);
    } else if (equalsNoCase(actualScene, names::DRUMMATRIX)) {
        DrumMatrixController& matrix = *c.drumMatrix;
        if (playing(matrix.PLAY_I)) push(matrix.STOP_I);
        if (matrix.isClicky) passive(matrix.METRONOME_I);
    }
}

}  // namespace skin::scenes
