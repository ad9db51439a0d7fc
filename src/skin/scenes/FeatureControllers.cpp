/*
 * Looks up a feature controller by name and always hands back a reference, falling back to nobody_
 * when no name matches, so callers need no null test.
 */
#include "skin/scenes/FeatureControllers.h"

#include <utility>

#include "platform/text/Text.h"

namespace skin::scenes {

FeatureController& FeatureControllers::named(std::string_view controllerName) {
    // Building the table dereferences every controller listed, so all of them must exist before
    // any single name is looked up.
    const std::pair<std::string_view, FeatureController*> table[] = {
        {"qb_Arranger", &*arranger},           {"qb_Mixer", &*mixer},
        {"qb_SampleEditor", &*sampleEditor},   {"qb_RecordingStudio", &*recordingStudio},
        {"qB_VoiceGenerator", &*voiceGenerator}, {"qb_HyperGenerator", &*hyperGenerator},
        {"qb_BassGenerator", &*bassGenerator}, {"qb_NoiseGenerator", &*noiseGenerator},
        {"qb_DrumPads", &*drumPads},           {"qb_DrumMatrix", &*drumMatrix},
        {"qb_3DStudio", &*studio3D},           {"qb_VideoExport", &*videoExport},
        {"qb_SamplePool", &*samplePool},       {"qb_ShortCuts", &*shortCuts},
        {"qb_Impressum", &*impressum},         {"qb_Message", &*message},
    };
    // Ignoring case lets the "qB_VoiceGenerator" entry match a "qb_" spelling too.
    for (const auto& [name, controller] : table)
        if (plat::text::equalsNoCase(name, controllerName)) return *controller;
    return nobody_;
}

}  // namespace skin::scenes
