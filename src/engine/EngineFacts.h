#pragma once
// What the audio engine holds, read for the program's own checks of what the
// screen shows (nothing while the engine is not running): whether the song
// plays, where its clips lie (beats; tracks from 0), and the bytes of the
// sounds it holds, the effects studio's sample among them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/qb_AudioProxy.h"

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

// The value the engine holds for what a proxy call sends, in the call's
// units (what the call would have to be given to make it); nothing for a
// call whose value is not read back, or one never made.
std::optional<double> held(int32_t (qb_AudioProxy::*set)(double));
std::optional<double> held(int32_t (qb_AudioProxy::*use)(int32_t));

}  // namespace enginefacts
