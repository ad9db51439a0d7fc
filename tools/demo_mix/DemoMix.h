#pragma once
// The demo installation's start song: a few bars on four tracks made of the
// demo sounds, as the mix file the program loads when it starts.
#include <string>

#include "platform/audioengine/song/MixData.h"

namespace demo {

// Where the program looks for its start mix, below drive C.
inline constexpr const char* kStartMixPath = "Quelbo\\Mix\\start.mix";
inline constexpr int kDemoSongBars = 8;

// The song: tracks and clips naming the demo sounds by their Windows paths.
plat::audioengine::MixDocument demoSong();
// The whole mix file of the song (header, empty settings groups, engine data).
std::string demoMixBytes();

}  // namespace demo
