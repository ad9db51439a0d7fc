#pragma once
// The scene owners as the program's feature table names them: the scene whose
// first load runs each controller's SecondInit. The scenes layer's tests
// register their stand-in controllers under these rows.
#include <string_view>

#include "control/FeatureRegistry.h"

namespace scenestest {

inline const FeatureRow kOwnerRows[] = {
    {.name = "qb_3DStudio", .initScene = "ANIMATOR"},
    {.name = "qb_Arranger", .initScene = "MAIN"},
    {.name = "qb_BassGenerator", .initScene = "BASSGENERATOR", .initOnlyWhenAsked = true},
    {.name = "qb_NoiseGenerator", .initScene = "NOISEGENERATOR", .initOnlyWhenAsked = true},
    {.name = "qb_ShortCuts", .initScene = "SHORTCUTBOX", .initOnlyWhenAsked = true},
    {.name = "qb_DrumMatrix", .initScene = "DRUMMATRIX", .initOnlyWhenAsked = true},
    {.name = "qb_DrumPads", .initScene = "DRUMPADS"},
    {.name = "qb_HyperGenerator", .initScene = "HYPERGENERATOR", .initOnlyWhenAsked = true},
    {.name = "qb_Impressum", .initScene = "IMPRESSUM"},
    {.name = "qb_Mixer", .initScene = "MIXEREFFECTS"},
    {.name = "qb_RecordingStudio", .initScene = "RECORDINGSTUDIO"},
    {.name = "qb_SampleEditor", .initScene = "FXBOX", .initOnlyWhenAsked = true},
    {.name = "qb_SamplePool", .initScene = "SAMPLEPOOL"},
    {.name = "qb_VideoExport"},
    {.name = "qB_VoiceGenerator"},
};

// The controller under its owner row, found as its class and the view it publishes.
template <class C>
void addOwner(FeatureRegistry& registry, std::string_view name, C& controller) {
  for (const FeatureRow& row : kOwnerRows)
    if (row.name == name) return registry.add(row, controller);
  registry.add(name, controller);
}

}  // namespace scenestest
