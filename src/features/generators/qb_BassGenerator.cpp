/*
 * Describes the bass scene to the shared StepSynthScene as one table of element names, settings
 * keys and member pointers to the engine's bass calls. The constructor passes the table on, and
 * the behaviour itself stays in the base class.
 */
#include "features/generators/qb_BassGenerator.h"

#include "engine/qb_AudioProxy.h"

// Both slide toggles point to engine calls here, so neither entry is null in this table.
const StepSynthNames qb_BassGenerator::names{
    .prefix = "BG_",
    .scene = "BASSGENERATOR",
    .trackElement = "BG_BASSTRACK",
    .saveKind = "bass",
    .engineMatrix = 2,
    .displayMode = 6,
    .metroKey = "bgMetro",
    .soundKey = "bgSamName",
    .defaultSound = "bass 001",
    .clearWaits = false,
    .play = &qb_AudioProxy::R_BassPlay,
    .preview = &qb_AudioProxy::R_BassPreview,
    .clear = &qb_AudioProxy::R_BassClearMatrix,
    .playKey = &qb_AudioProxy::R_BassPlayKey,
    .keyToggle = &qb_AudioProxy::R_BassKeyToggle,
    .keyConnect = &qb_AudioProxy::R_BassKeyConnect,
    .accentToggle = &qb_AudioProxy::R_BassKeyAccentToggle,
    .slideUpToggle = &qb_AudioProxy::R_BassKeySlideUpToggle,
    .slideDownToggle = &qb_AudioProxy::R_BassKeySlideDownToggle,
    .exportClip = &qb_AudioProxy::R_BassExportClip,
    .setSound = &qb_AudioProxy::R_BassSetSound,
    .readPattern = &qb_AudioProxy::R_BassGetMatrixState,
    .patternCopy = &AppState::BassMatrixState,
    .patternReport = &EngineFlagWords::SceneClipBass,
};

// names is static, so it can be passed before this object's own part is constructed.
qb_BassGenerator::qb_BassGenerator(AppContext& app) : StepSynthScene(app, names) {}
