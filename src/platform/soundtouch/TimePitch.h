#pragma once
// Tempo and pitch changes of a whole sound, each without the other (backed by
// the SoundTouch library; its header stays inside this layer).
#include <vector>

namespace plat::soundtouch {

// Interleaved stereo at `rate`: `tempo` 0.5 plays half as fast (twice as long),
// `semitones` moves the pitch. A tempo of 1 with no pitch change, a tempo that
// is not positive, or an empty sound gives the sound back unchanged.
std::vector<float> changeTempoAndPitch(const std::vector<float>& stereo, int rate, double tempo, double semitones);

}  // namespace plat::soundtouch
