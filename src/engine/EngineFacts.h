#pragma once
// What the audio engine holds, read for the program's own checks of what the
// screen shows (nothing while the engine is not running): whether the song
// plays, where its clips lie (beats; tracks from 0), and the bytes of the
// sounds it holds, the effects studio's sample among them.
#include <cstdint>
#include <string>
#include <vector>

namespace enginefacts {

bool songPlaying();
struct SongClip {
  int32_t track = 0;
  double pos = 0.0;
  double length = 0.0;
  std::string name;
};
std::vector<SongClip> songClips();
uint64_t soundBytes();

}  // namespace enginefacts
