#pragma once
// Whether the song was started or stopped through the engine proxy since the
// last look, by whichever feature (a take on the recording page starts it):
// the transport's light asks the engine then, and so follows what another
// feature started. And whether the song's position has reached its end.
class qb_AudioProxy;

namespace mainplay {

bool sentSinceLastLook();

// The play position has reached the song's end, where playback stops:
// nothing is left to play from there (an empty song ends at its start).
bool atSongEnd(qb_AudioProxy& proxy);

}  // namespace mainplay
