/*
 * Describes the hyper scene to the shared StepSynthScene through a table of element names,
 * settings keys and member pointers to the engine's hyper calls. The constructor only hands that
 * table to the base.
 */
#include "features/generators/qb_HyperGenerator.h"

#include "engine/qb_AudioProxy.h"

// Both slide toggles are null because this table has no slide calls; code that calls through them
// must test the pointer first.
const StepSynthNames qb_HyperGenerator::names{
    .prefix = "HG_",
    .scene = "HYPERGENERATOR",
    .trackElement = "HG_HYPERTRACK",
    .saveKind = "hyper",
    .engineMatrix = 1,
    .displayMode = 5,
    .metroKey = "hgMetro",
    .soundKey = "hgSamName",
    .defaultSound = "acid 001",
    .clearWaits = true,
    .play = &qb_AudioProxy::R_HyperPlay,
    .preview = &qb_AudioProxy::R_HyperPreview,
    .clear = &qb_AudioProxy::R_HyperClearMatrix,
    .playKey = &qb_AudioProxy::R_HyperPlayKey,
    .keyToggle = &qb_AudioProxy::R_HyperKeyToggle,
    .keyConnect = &qb_AudioProxy::R_HyperKeyConnect,
    .accentToggle = &qb_AudioProxy::R_HyperKeyAccentToggle,
    .slideUpToggle = nullptr,
    .slideDownToggle = nullptr,
    .exportClip = &qb_AudioProxy::R_HyperExportClip,
    .setSound = &qb_AudioProxy::R_HyperSetSound,
    .readPattern = &qb_AudioProxy::R_HyperGetMatrixState,
    .patternCopy = &AppState::HyperMatrixState,
    .patternReport = &EngineFlagWords::SceneClipHyper,
};

qb_HyperGenerator::qb_HyperGenerator(AppContext& app) : StepSynthScene(app, names) {}
