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

namespace {

// Each call whose value is read back: the engine's key and what the proxy
// multiplies the value by on its way.
template <class Call>
struct Readback {
  Call call;
  const char* key;
  double factor;
};

using SetCall = int32_t (qb_AudioProxy::*)(double);
using UseCall = int32_t (qb_AudioProxy::*)(int32_t);

const Readback<SetCall> kSetCalls[] = {
    {&qb_AudioProxy::R_MEchoSetTime, "MEchoTime", 1.0},
    {&qb_AudioProxy::R_MEchoSetFeedback, "MEchoFeedback", 1.0},
    {&qb_AudioProxy::R_MEchoSetVolume, "MEchoVolume", 1.0},
    {&qb_AudioProxy::R_MReverbSetPredelay, "MReverbPredelay", 1.0},
    {&qb_AudioProxy::R_MReverbSetTime, "MReverbTime", 1.0},
    {&qb_AudioProxy::R_MReverbSetVolume, "MReverbVolume", 1.0},
    {&qb_AudioProxy::R_MChorusSetSpeed, "MChorusSpeed", 1.0},
    {&qb_AudioProxy::R_MChorusSetDrive, "MChorusDrive", 1.0},
    {&qb_AudioProxy::R_SetCompressorDrive, "CompressorDrive", 0.5},
    {&qb_AudioProxy::R_SetCompressorGain, "CompressorGain", 1.0},
    {&qb_AudioProxy::R_SetStereoWide, "StereoWide", 1.0},
};
const Readback<UseCall> kUseCalls[] = {
    {&qb_AudioProxy::R_MEchoUse, "MEchoUse", 1.0},           {&qb_AudioProxy::R_MChorusUse, "MChorusUse", 1.0},
    {&qb_AudioProxy::R_MReverbUse, "MReverbUse", 1.0},       {&qb_AudioProxy::R_MEQUse, "MEQUse", 1.0},
    {&qb_AudioProxy::R_UseComperssor, "CompressorUse", 1.0}, {&qb_AudioProxy::R_UseStereoWide, "StereoWideUse", 1.0},
};

template <class Call, std::size_t N>
std::optional<double> readBack(const Readback<Call> (&table)[N], Call call) {
  if (!ae::isRunning()) return std::nullopt;
  for (const Readback<Call>& r : table) {
    double value = 0.0;
    if (r.call == call && ae::masterEffect(r.key, value)) return value / r.factor;
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> held(SetCall set) {
  if (set == &qb_AudioProxy::R_SetMasterPitch) return ae::isRunning() ? std::optional(ae::masterPitch()) : std::nullopt;
  return readBack(kSetCalls, set);
}

std::optional<double> held(UseCall use) { return readBack(kUseCalls, use); }

uint64_t soundBytes() { return uint64_t(ae::heldSounds().bytes) + uint64_t(ae::editorBytes()); }

}  // namespace enginefacts
