#pragma once
// The recording studio's take as it is saved.
#include <functional>
#include <string>

namespace recording {

// A take's clip takes whole bars from the bar the recording started on, and
// a clip longer than its sample repeats it: so the take is saved led by
// silence for the beats of that bar before it began (`leadBeats`) and
// followed by silence up to its clip's length, and is heard once, where it
// was played. It is saved at the base tempo, where a bar is 75600 frames at
// 44.1 kHz: played `factor` times as fast, as if recorded at that much the
// rate, brought back to 44.1 kHz. However long the take, it is read,
// re-pitched and written a block at a time; `going(done)` is told the part
// done (0 to 1) and stops the save when it answers false. False, with no
// file written, when the take cannot be read or the save was stopped.
bool saveTakeAtBaseTempo(const std::string& take, const std::string& target, float factor, double leadBeats,
                         const std::function<bool(double)>& going);

}  // namespace recording
