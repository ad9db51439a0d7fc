/*
 * Builds one constant row per feature, tying a controller class to its scenes, name prefixes,
 * numbered answers, key reach, start order and settings hooks, so that code elsewhere can loop
 * over rows instead of naming features. The rows hold no running state: they give the addresses of
 * AppState and ArrangerController members, and a reader looks up the current value through them.
 * The hooks capture nothing and work only on the controller and SettingsAccess handed to them. A
 * caller gets the rows through featureTable() and must pass each hook the controller of the row it
 * came from. The skin checks in featureskin take the same kind of span, so they can run over these
 * rows.
 */
#include "app/FeatureTable.h"

#include "features/arranger/qb_Arranger.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/generators/qB_VoiceGenerator.h"
#include "features/generators/qb_BassGenerator.h"
#include "features/generators/qb_HyperGenerator.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "features/groove/qb_DrumMatrix.h"
#include "features/groove/qb_DrumPads.h"
#include "features/mixer/qb_Mixer.h"
#include "features/recording/qb_RecordingStudio.h"
#include "features/samplepool/qb_SamplePool.h"
#include "features/video/qb_3DStudio.h"
#include "features/video/qb_VideoExport.h"
#include "features/about/qb_Impressum.h"
#include "features/message/qb_Message.h"
#include "features/options/qb_Options.h"
#include "features/shortcuts/qb_ShortCuts.h"

namespace {

using S = SettingsAccess;
using A = AnswerMember;

// The hooks get the row's own controller.
template <class C>
C& as(FeatureController& c) {
  // The cast is unchecked, so the class named here must be the real class of the object. That
  // holds while a hook names the same class as the featureRow<...> around it: the qb_Mixer row
  // calls as<qb_Mixer>, for instance. When a row is copied to start a new one, change both places,
  // because a leftover class name still compiles and then reads the wrong object, which is
  // undefined behaviour. The compiler must see that C derives from FeatureController, so the
  // controller's full header is included above. The result refers to the caller's object; nothing
  // is copied or owned.
  return static_cast<C&>(c);
}

// Designated initialisers must follow the order in which the fields are declared, and a field left
// out takes its default, so a row lists only what differs. Ranks, not row order, number the Late
// second inits: BassGenerator 1, NoiseGenerator 2, DrumMatrix 3, HyperGenerator 4, SampleEditor 5;
// a new Late row needs a rank of its own. The first two numbers of an answer form a pair that
// occurs once in the whole table: {5, 1} and {15, 1} both belong to qb_RecordingStudio, yet lead
// to SampleName and DeleteSample. Scene names are in capitals, the form SkinFacts holds.
const FeatureRow kFeatures[] = {
    featureRow<qb_3DStudio>({
        .name = "qb_3DStudio",
        .prefixes = {"AN_"},
        .scenes = {{{.field = &AppState::SceneAnimator,
                     .name = "ANIMATOR",
                     .display = kSongDisplay,
                     .editKeys = EditKeys::SongClips,
                     .deleteKey = true,
                     .shows = SceneShows::Screen,
                     .leadBars = 10,
                     .scrollStep = 20,
                     .arranger = ArrangerView::Animator,
                     .engineWord = {"3DAnimator", 4},
                     .windowUpdate = WindowUpdate::Own,
                     .changesPool = true,
                     .poolCategory = "SP_SKYBOX",
                     .captionButton = &ArrangerController::ANIMATOR_I}}},
        .initScene = "ANIMATOR",
        .presence = &AppState::HasAnimator,
        .takesDrops = true,
        .writeMixSettings = [](FeatureController& c, S&) { as<qb_3DStudio>(c).GetAnimPresets(); },
        .applyMixSettings = [](FeatureController& c, S&) { as<qb_3DStudio>(c).SetAnimPresets(); },
    }),
    featureRow<qb_Arranger>({
        .name = "qb_Arranger",
        .prefixes = {"MA_"},
        .scenes = {{{.field = &AppState::SceneMain,
                     .name = "MAIN",
                     .display = kSongDisplay,
                     .editKeys = EditKeys::SongClips,
                     .deleteKey = true,
                     .shows = SceneShows::Screen,
                     .base = true,
                     .leadBars = 11,
                     .scrollStep = 20,
                     .arranger = ArrangerView::Song,
                     .engineWord = {"Main"},
                     .ownSlot = false,
                     .windowUpdate = WindowUpdate::Own,
                     .changesPool = true,
                     .poolCategory = "SP_BEATS",
                     .captionButton = &ArrangerController::MAIN_I},
                    // The chord generator has no scene: the main scene alone.
                    {.shows = SceneShows::Screen,
                     .ownSlot = false,
                     .changesPool = true,
                     .captionButton = &ArrangerController::CHORDGENERATOR_I}}},
        .initScene = "MAIN",
        .presence = &AppState::HasArranger,
        .answers = {{{9, 1, A::HelpMe},
                     {9, 2, A::HelpMe},
                     {21, 1, A::MixKillerLoad},
                     {21, 2, A::MixKillerLoad},
                     {22, 1, A::MixKillerReset}}},
        .keys = KeyReach::Everywhere,
        .takesDrops = true,
    }),
    featureRow<qb_BassGenerator>({
        .name = "qb_BassGenerator",
        .prefixes = {"BG_"},
        .scenes = {{{.field = &AppState::SceneBassGenerator,
                     .name = "BASSGENERATOR",
                     .display = {6, "T_DISPLAY_NAME_SAM", "T_DISPLAY_TAKT_PLAY", "T_DISPLAY_TIME_MIX"},
                     .editKeys = EditKeys::PatternSteps,
                     .deleteKey = true,
                     .shows = SceneShows::Screen,
                     .leadBars = 11,
                     .scrollStep = 20,
                     .arranger = ArrangerView::OwnTrack,
                     .engineWord = {"Bass", 2},
                     .windowUpdate = WindowUpdate::Own,
                     .changesPool = true,
                     .poolCategory = "SP_SAMPLES",
                     .captionButton = &ArrangerController::BASSGENERATOR_I}}},
        .initScene = "BASSGENERATOR",
        .initOnlyWhenAsked = true,
        .presence = &AppState::HasBassGenerator,
        .secondInitAtStart = StartSecondInit::Late,
        .startRank = 1,
        .answers = {{{1, 1, A::SampleName}}},
        .takesDrops = true,
        .writeGlobalSettings =
            [](FeatureController& c,
               S& s) { s.set(S::kGlobal, "bgMetro", s.buttonState(as<qb_BassGenerator>(c).METRO_I)); },
    }),
    featureRow<qb_DrumMatrix>({
        .name = "qb_DrumMatrix",
        .prefixes = {"DM_"},
        .scenes = {{{.field = &AppState::SceneDrumMatrix,
                     .name = "DRUMMATRIX",
                     .display = kSongDisplay,
                     .editKeys = EditKeys::PatternSteps,
                     .deleteKey = true,
                     .shows = SceneShows::Screen,
                     .pageOnly = true,
                     .leadBars = 11,
                     .scrollStep = 20,
                     .arranger = ArrangerView::OwnTrack,
                     .engineWord = {"Drum", 3},
                     .windowUpdate = WindowUpdate::Own,
                     .changesPool = true,
                     .poolCategory = "SP_KICK",
                     .captionButton = &ArrangerController::GROOVEGENERATOR_I}}},
        .initScene = "DRUMMATRIX",
        .initOnlyWhenAsked = true,
        .presence = &AppState::HasDrumMatrix,
        .secondInitAtStart = StartSecondInit::Late,
        .startRank = 3,
        .takesDrops = true,
        .writeGlobalSettings =
            [](FeatureController& c,
               S& s) { s.set(S::kGlobal, "dmMetro", s.buttonState(as<qb_DrumMatrix>(c).METRONOME_I)); },
    }),
    featureRow<qb_DrumPads>({
        .name = "qb_DrumPads",
        .prefixes = {"DP_"},
        // The groove generator's button shows the page the pads show: the pads
        // or the matrix. The pads keep the arranger view where it was.
        .scenes = {{{.field = &AppState::SceneDrumPads,
                     .name = "DRUMPADS",
                     .display = kSongDisplay,
                     .editKeys = EditKeys::PatternSteps,
                     .shows = SceneShows::Screen,
                     .pageSwitch = "GrooveGenerator",
                     .pageOnly = true,
                     .leadBars = 11,
                     .scrollStep = 20,
                     .windowUpdate = WindowUpdate::Own,
                     .changesPool = true,
                     .poolCategory = "SP_KICK",
                     .captionButton = &ArrangerController::GROOVEGENERATOR_I}}},
        .initScene = "DRUMPADS",
        .presence = &AppState::HasDrumPads,
        .answers = {{{3, 1, A::SampleName}}},
        .keys = KeyReach::Everywhere,
        .takesDrops = true,
        .writeGlobalSettings = [](FeatureController& c,
                                  S& s) { s.set(S::kGlobal, "dmEdit", std::to_string(as<qb_DrumPads>(c).editPad)); },
        .writeMixSettings = [](FeatureController& c, S&) { as<qb_DrumPads>(c).GetDrumPads(); },
        .applyMixSettings =
            [](FeatureController& c, S&) {
              // This is the return path of GetDrumPads in writeMixSettings: what that call
              // collects when a mix is written, this one puts back when a mix is applied. It has
              // to come first, because the call after it works on whatever pad state this one
              // leaves behind. The SettingsAccess parameter has no name because neither call needs
              // it; the controller is the only thing this hook passes on. The animator and mixer
              // rows pair their Get and Set calls in the same way.
              as<qb_DrumPads>(c).SetDrumPads();
              // A second step that the other two applyMixSettings hooks, those of the animator and
              // the mixer, do not have. It runs on every apply, whether or not the mix changed the
              // pad being edited, and has no partner in writeMixSettings. The number of the edited
              // pad is not written by the mix hook at all: writeGlobalSettings stores editPad as
              // text under "dmEdit" in the global section. Swapping the two calls would reopen the
              // pad before the mix's pads are set.
              as<qb_DrumPads>(c).ReopenEditPad();
            },
    }),
    featureRow<qb_HyperGenerator>({
        .name = "qb_HyperGenerator",
        .prefixes = {"HG_"},
        .scenes = {{{.field = &AppState::SceneHyperGenerator,
                     .name = "HYPERGENERATOR",
                     .display = {5, "T_DISPLAY_NAME_SAM", "T_DISPLAY_TAKT_PLAY", "T_DISPLAY_TIME_MIX"},
                     .editKeys = EditKeys::PatternSteps,
                     .deleteKey = true,
                     .shows = SceneShows::Screen,
                     .leadBars = 11,
                     .scrollStep = 20,
                     .arranger = ArrangerView::OwnTrack,
                     .engineWord = {"Hyper", 1},
                     .windowUpdate = WindowUpdate::Own,
                     .changesPool = true,
                     .poolCategory = "SP_ACID",
                     .captionButton = &ArrangerController::HYPERGENERATOR_I}}},
        .initScene = "HYPERGENERATOR",
        .initOnlyWhenAsked = true,
        .presence = &AppState::HasHyperGenerator,
        .secondInitAtStart = StartSecondInit::Late,
        .startRank = 4,
        .answers = {{{4, 1, A::SampleName}}},
        .takesDrops = true,
        .writeGlobalSettings =
            [](FeatureController& c,
               S& s) { s.set(S::kGlobal, "hgMetro", s.buttonState(as<qb_HyperGenerator>(c).METRO_I)); },
    }),
    featureRow<qb_Impressum>({
        .name = "qb_Impressum",
        .prefixes = {"IM_"},
        .scenes = {{{.field = &AppState::SceneImpressum,
                     .name = "IMPRESSUM",
                     .keepsTransport = true,
                     .keepsPoolButton = true,
                     .shows = SceneShows::About}}},
        .initScene = "IMPRESSUM",
        .presence = &AppState::HasImpressum,
    }),
    featureRow<qb_Mixer>({
        .name = "qb_Mixer",
        .prefixes = {"MX_"},
        // Its page shows only while its button is down.
        .scenes = {{{.field = &AppState::SceneMixer,
                     .name = "MIXER",
                     .closesPool = true,
                     .display = kSongDisplay,
                     .effectLeds = &AppState::MixerLedSet,
                     .editKeys = EditKeys::SongClips,
                     .deleteKey = true,
                     .shows = SceneShows::Screen,
                     .leadBars = 4,
                     .scrollStep = 8,
                     .arranger = ArrangerView::MixerStrip,
                     .engineWord = {"Mixer"},
                     .ownSlot = false,
                     .pageSlot = true,
                     .pageWhileButtonDown = true,
                     .windowUpdate = WindowUpdate::Page,
                     .captionButton = &ArrangerController::MIXER_I}}},
        // The mixer initialises with its effects page, not with MIXER.
        .initScene = "MIXEREFFECTS",
        .presence = &AppState::HasMixer,
        .writeMixSettings = [](FeatureController& c, S&) { as<qb_Mixer>(c).GetMixerFX(); },
        .applyMixSettings = [](FeatureController& c, S&) { as<qb_Mixer>(c).SetMixerFX(); },
    }),
    featureRow<qb_RecordingStudio>({
        .name = "qb_RecordingStudio",
        .prefixes = {"RS_"},
        .scenes = {{{.field = &AppState::SceneRecordingStudio,
                     .name = "RECORDINGSTUDIO",
                     .closesPool = true,
                     .quiet = true,
                     .display = {3, "T_DISPLAY_NAME_REC", "T_DISPLAY_TAKT_PLAY", "T_DISPLAY_TIME_REC"},
                     .listens = true,
                     .shows = SceneShows::Screen,
                     .pageSlot = true,
                     .initOnShow = SceneOfFeature::InitOnShow::First,
                     .captionButton = &ArrangerController::RECORDINGSTUDIO_I}}},
        .initScene = "RECORDINGSTUDIO",
        .presence = &AppState::HasRecordingStudio,
        .answers = {{{5, 1, A::SampleName}, {15, 1, A::DeleteSample}, {15, 2, A::DeleteSample}}},
    }),
    featureRow<qb_SampleEditor>(
        {
            .name = "qb_SampleEditor",
            .prefixes = {"FX_"},
            .scenes = {{{.field = &AppState::SceneFxBox,
                         .name = "FXBOX",
                         .quiet = true,
                         .display = {2, "T_DISPLAY_NAME_SAM", "T_DISPLAY_TAKT_SEL", "T_DISPLAY_TIME_SAM"},
                         .effectLeds = &AppState::FxLedSet,
                         .shows = SceneShows::Screen,
                         .pageSlot = true,
                         .changesPool = true,
                         .poolCategory = "SP_BEATS",
                         .captionButton = &ArrangerController::FXSTUDIO_I}}},
            .initScene = "FXBOX",
            .initOnlyWhenAsked = true,
            .presence = &AppState::HasSampleEditor,
            .secondInitAtStart = StartSecondInit::Late,
            .startRank = 5,
            .answers = {{{6, 1, A::SampleName}}},
            .takesDrops = true,
            .writeGlobalSettings =
                [](FeatureController& c, S&) {
                  // The reference matters: plain auto would try to copy the controller, and the
                  // three calls below would then act on the copy instead of the running editor.
                  // Casting once also keeps the class name in a single place, where it must match
                  // the qb_SampleEditor of this row. Unlike the generators' hooks, which store a
                  // metronome button's state through s.set, this one leaves its SettingsAccess
                  // unnamed and leaves all the work to the controller.
                  auto& editor = as<qb_SampleEditor>(c);
                  // Get stands on the writing side here. Throughout the table the controllers' Get
                  // calls sit in the write hooks and their Set calls in the apply hooks, so this
                  // one belongs to saving and not to loading. It returns nothing that the hook
                  // uses; the call is made for its effect alone, and removing it as an unused
                  // getter would change what the global write does.
                  editor.GetUserStringsGlobal();
                  // Like the call before it, this runs for its effect and belongs to the global
                  // settings, not to a mix: the row has no writeMixSettings or applyMixSettings,
                  // so writing or applying a mix does not come through here. It stays ahead of the
                  // save so that the save finds its work already done.
                  editor.GetFXPresetsGlobal();
                  // Last on purpose: it runs after both Get calls, so it sees the state they
                  // leave. Moved to the front, it would save before they had run for this write.
                  // An exception from either of them would also skip it, since the hook catches
                  // nothing. The voice generator's global hook has no such closing step; it makes
                  // a single Get call and ends.
                  editor.SaveAllFXPresets();
                },
        }),
    featureRow<qb_SamplePool>({
        .name = "qb_SamplePool",
        .prefixes = {"SP_"},
        .scenes = {{{.field = &AppState::SceneSamplePool,
                     .name = "SAMPLEPOOL",
                     .keepsTransport = true,
                     .shows = SceneShows::Pool}}},
        .initScene = "SAMPLEPOOL",
        .presence = &AppState::HasSamplePool,
        .answers = {{{7, 1, A::SampleName}, {16, 1, A::DeleteSample}}},
        .takesDrops = true,
        .keepsSamples = true,
    }),
    featureRow<qb_VideoExport>({
        .name = "qb_VideoExport",
        .prefixes = {"VE_", "VA_"},
        .scenes = {{{.field = &AppState::SceneVideoExport, .name = "VIDEOEXPORT", .shows = SceneShows::VideoExport},
                    {.field = &AppState::SceneVideoExportAdvanced,
                     .name = "VIDEOEXPORTADVANCED",
                     .shows = SceneShows::VideoExportAdvanced}}},
        .presence = &AppState::HasVideoExport,
    }),
    featureRow<qB_VoiceGenerator>({
        .name = "qB_VoiceGenerator",
        .prefixes = {"VG_"},
        .scenes = {{{.field = &AppState::SceneVoiceGenerator,
                     .name = "VOICEGENERATOR",
                     .closesPool = true,
                     .quiet = true,
                     .display = {4, "T_DISPLAY_NAME_TEXT", "", ""},
                     .shows = SceneShows::Screen,
                     .initOnShow = SceneOfFeature::InitOnShow::AfterWindowsUpdate,
                     .captionButton = &ArrangerController::VOICEGENERATOR_I}}},
        .presence = &AppState::HasVoiceGenerator,
        .answers = {{{8, 1, A::SampleName}}},
        .writeGlobalSettings = [](FeatureController& c, S&) { as<qB_VoiceGenerator>(c).GetVGPresetsGlobal(); },
    }),
    featureRow<qb_Message>({
        .name = "qb_Message",
        .prefixes = {"DB_"},
        .scenes = {{{.field = &AppState::SceneDialogBox, .name = "DIALOGBOX", .shows = SceneShows::Dialog}}},
        .secondInitAtStart = StartSecondInit::WithFirstScenes,
    }),
    featureRow<qb_NoiseGenerator>({
        .name = "qb_NoiseGenerator",
        .prefixes = {"NG_"},
        .scenes = {{{.field = &AppState::SceneNoiseGenerator,
                     .name = "NOISEGENERATOR",
                     .closesPool = true,
                     .quiet = true,
                     .display = {7, "T_DISPLAY_NAME_MIX", "", "T_DISPLAY_TIME_SET"},
                     .shows = SceneShows::Screen,
                     .captionButton = &ArrangerController::NOISEGENERATOR_I}}},
        .initScene = "NOISEGENERATOR",
        .initOnlyWhenAsked = true,
        .presence = &AppState::HasNoiseGenerator,
        .secondInitAtStart = StartSecondInit::Late,
        .startRank = 2,
        .answers = {{{24, 1, A::SampleName}, {24, 3, A::SampleName}}},
    }),
    featureRow<qb_ShortCuts>({
        .name = "qb_ShortCuts",
        .prefixes = {"SC_"},
        .scenes = {{{.field = &AppState::SceneShortcutBox, .name = "SHORTCUTBOX", .shows = SceneShows::Shortcuts}}},
        .initScene = "SHORTCUTBOX",
        .initOnlyWhenAsked = true,
        .secondInitAtStart = StartSecondInit::WithFirstScenes,
    }),
    featureRow<qb_Options>({
        .name = "qb_Options",
        .prefixes = {"OB_"},
        .scenes = {{{.field = &AppState::SceneOptionBox, .name = "OPTIONBOX", .shows = SceneShows::Options}}},
        .secondInitAtStart = StartSecondInit::AfterEngine,
        .keys = KeyReach::Everywhere,
    }),
};

}  // namespace

// The span views the array itself, with its length taken from the array type, so a row added above
// is included without a count to update. Nothing is copied, and a pointer or reference to a row
// stays good while the program runs, because the array has static storage; being const, the rows
// cannot be changed by a caller. The rows come in table order, which is not start order: the Late
// rows are met with ranks 1, 3, 4, 5, 2, so a caller that needs the start order must go by
// startRank. Avoid calling this from another file's static initialiser, since the array is not
// declared constexpr or constinit.
std::span<const FeatureRow> featureTable() { return kFeatures; }
