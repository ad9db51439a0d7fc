#pragma once
// Whether the song was started or stopped through the engine proxy since the
// last look, by whichever feature (a take on the recording page starts it):
// the transport's light asks the engine then, and so follows what another
// feature started.
namespace mainplay {

bool sentSinceLastLook();

}  // namespace mainplay
