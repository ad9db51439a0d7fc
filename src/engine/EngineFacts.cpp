#include "engine/EngineFacts.h"

#include "foundation/Guarded.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/audioengine/Facts.h"

namespace enginefacts {

namespace ae = plat::audioengine;

bool songPlaying() {
  return ae::isRunning() && guardedOr(false, [] { return ae::songPlaying(); });
}

std::vector<SongClip> songClips() {
  std::vector<SongClip> out;
  if (!ae::isRunning()) return out;
  guarded([&] {
    for (const ae::ClipPlace& c : ae::songClips()) out.push_back({c.track, c.pos, c.length, c.name});
  });
  return out;
}

uint64_t soundBytes() { return uint64_t(ae::heldSounds().bytes) + uint64_t(ae::editorBytes()); }

}  // namespace enginefacts
