#pragma once
// The recording studio's take as it is saved.
#include <cstdint>
#include <functional>
#include <string>

namespace recording {

// A take's clip takes whole bars from the bar the recording started on, and
// a clip longer than its sample repeats it: so the take is saved led by
// silence for the beats of that bar before it began (`leadBeats`) and
// followed by silence up to its clip's length, and is heard once, where it
// was played. It is saved at the base tempo, where a bar is 75600 frames at
// 44.1 kHz: the song plays every sound at `tempo`'s share of `base`'s speed,
// so the take is resampled from its rate times `base` to 44100 times
// `tempo`, a ratio of whole numbers, so that no rate is rounded to whole
// hertz on the way and every moment of a take of hours is heard where it was
// played. A tempo of 0 (or below) keeps the take's speed. However long the take, it is read,
// re-pitched and written a block at a time; `going(done)` is told the part
// done (0 to 1) and stops the save when it answers false. False, with no
// file written, when the take cannot be read or the save was stopped.
bool saveTakeAtBaseTempo(const std::string& take, const std::string& target, int32_t tempo, int32_t base,
                         double leadBeats, const std::function<bool(double)>& going);

// The most frames of a take at 44.1 kHz that, saved so at `tempo`, still
// make a sound the program can hold (an hour at 44.1 kHz).
int64_t mostTakeFrames(int32_t tempo, int32_t base, double leadBeats);

}  // namespace recording
