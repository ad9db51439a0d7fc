#pragma once
// The main scene's transport display serves the scene in front. Its display
// mode, from the row of the scene's owner, says whose texts it shows: 1 the
// arrangement's (name, bar, time), 2 the effects studio's, 3 the recording
// studio's, 4 the voice generator's, 5 and 6 the hyper and bass generators',
// 7 the noise generator's; 0 none.
#include <cstdint>
#include <string_view>

#include "control/FeatureRegistry.h"

namespace skin::scenes {

// A scene as its owner's row describes it. A name no row owns (a page, a name
// without a scene) keeps every default; the empty name (the chord generator's,
// which has no scene of its own) is quiet and leaves the song's texts in the
// display, without labels.
SceneOfFeature sceneOf(const FeatureRegistry& features, std::string_view name);
int32_t displayModeOf(const FeatureRegistry& features, std::string_view scene);
// Whether the display shows the arrangement's bar, or its play time, in a
// mode (mode 0 leaves it to the arrangement).
bool showsArrangementBar(int32_t mode);
bool showsArrangementTime(int32_t mode);
// Whether the display shows the song's name in a mode: the arrangement's
// scenes and the noise generator's do; another scene's name stays in front.
bool showsSongName(int32_t mode);

}  // namespace skin::scenes
