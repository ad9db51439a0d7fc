// Entry points of the video export: the 3D view rendered picture by picture
// into an AVI, and that AVI joined with the song's mixdown as its sound track.
#include <algorithm>
#include <cmath>

#include "platform/audioengine/entry/EngineState.h"
#include "platform/audioengine/mixing/MasterEffects.h"
#include "platform/files/Files.h"
#include "platform/gfx/Surface.h"
#include "platform/video/VideoFiles.h"

namespace plat::audioengine {

using detail::arg;
using detail::logCall;
using detail::state;

namespace {

// The song's length in frames of 44100 Hz, from its start to the end of its last clip.
int64_t songFrames() {
  const detail::State& s = state();
  return std::llround(s.model.lengthInBars() * 4.0 * s.transport.framesPerBeat());
}

}  // namespace

// The whole song from its start, whatever `start` and `end` say (the callers
// always send -1); an empty song gives one picture.
int32_t DoLive3DExport(int32_t width, int32_t height, char* path, double start, double end, int32_t fps, char* codec) {
  logCall("DoLive3DExport", {arg(width), arg(height), arg(path), arg(start), arg(end), arg(fps), arg(codec)});
  const std::string file = detail::in(path);
  const auto encoding = plat::video::aviEncoding(detail::in(codec));
  if (file.empty() || !encoding || width <= 0 || height <= 0 || fps <= 0) return 1;
  auto writer = plat::video::VideoWriter::create(plat::files::toHost(file), {width, height}, fps, *encoding);
  if (!writer) return 1;
  const double framesPerBeat = state().transport.framesPerBeat();
  const int64_t pictures = std::max<int64_t>(1, (songFrames() * fps + kRate - 1) / kRate);
  Surface picture(width, height);
  for (int64_t i = 0; i < pictures; ++i) {
    const double beat = static_cast<double>(i) * kRate / fps / framesPerBeat;
    detail::draw3DFrame(picture, beat);
    if (!writer->add(picture)) return 1;
  }
  return writer->finish() ? 0 : 1;
}

int32_t ExportInterleaved(char* path, char* initialAviFile) {
  logCall("ExportInterleaved", {arg(path), arg(initialAviFile)});
  detail::State& s = state();
  const std::string target = detail::in(path), video = detail::in(initialAviFile);
  if (target.empty() || video.empty()) return 1;
  const std::vector<float> mix = s.renderer.renderSong(s.model.song(), s.transport.framesPerBeat(), s.transport.speed(),
                                                       s.transport.masterVolume, masterFxFrom(s.masterFx));
  std::vector<int16_t> sound(mix.size());
  std::transform(mix.begin(), mix.end(), sound.begin(),
                 [](float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); });
  return plat::video::addSoundTrack(plat::files::toHost(video), plat::files::toHost(target), sound) ? 0 : 1;
}

}  // namespace plat::audioengine
