#pragma once
// The main scene's transport display serves the scene in front. Its display
// mode says whose texts it shows: 1 the arrangement's (name, bar, time), 2 the
// effects studio's, 3 the recording studio's, 4 the voice generator's, 5 and
// 6 the hyper and bass generators', 7 the noise generator's; 0 none.
#include <cstdint>
#include <string>

namespace skin::scenes {

int32_t displayModeOf(const std::string& scene);
// Whether the display shows the arrangement's bar, or its play time, in a
// mode (mode 0 leaves it to the arrangement).
bool showsArrangementBar(int32_t mode);
bool showsArrangementTime(int32_t mode);

}  // namespace skin::scenes
