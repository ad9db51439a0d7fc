// Entry points of the video export: the 3D view rendered picture by picture
// into an AVI, and that AVI joined with the song's mixdown as its sound track,
// mixed a block at a time as the join goes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/audioengine/entry/EngineState.h"
#include "platform/audioengine/mixing/MasterEffects.h"
#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/files/Files.h"
#include "platform/gfx/Surface.h"
#include "platform/video/VideoFiles.h"
#include "platform/video/VideoWriter.h"

namespace plat::audioengine {

using detail::arg;
using detail::logCall;
using detail::state;

namespace {

constexpr std::chrono::milliseconds kFinishStep{50};

// The song's length in frames of 44100 Hz, from its start to the end of its last clip.
int64_t songFrames() {
  const detail::State& s = state();
  return std::llround(s.model.lengthInBars() * 4.0 * s.transport.framesPerBeat());
}

// The export between BeginLive3DExport and EndLive3DExport: the pictures are
// drawn here and encoded on the writer's thread meanwhile.
struct Live3DExport {
  std::unique_ptr<plat::video::VideoWriterThread> writer;
  Surface picture;
  double framesPerBeat = 0.0;
  int32_t fps = 0;
  int64_t pictures = 0;
  int64_t drawn = 0;
};

std::unique_ptr<Live3DExport>& live3D() {
  static std::unique_ptr<Live3DExport> e;
  return e;
}

int32_t beginLive3D(int32_t width, int32_t height, const std::string& file, int32_t fps, const std::string& codec) {
  live3D().reset();
  const auto encoding = plat::video::aviEncoding(codec);
  if (file.empty() || !encoding || width <= 0 || height <= 0 || fps <= 0) return 1;
  auto e = std::make_unique<Live3DExport>();
  e->writer = plat::video::VideoWriterThread::create(plat::files::toHost(file), {width, height}, fps, *encoding);
  if (!e->writer) return 1;
  e->picture = Surface(width, height);
  e->framesPerBeat = state().transport.framesPerBeat();
  e->fps = fps;
  e->pictures = std::max<int64_t>(1, (songFrames() * fps + kRate - 1) / kRate);
  live3D() = std::move(e);
  return 0;
}

int32_t live3DStep(double* done) {
  Live3DExport* e = live3D().get();
  if (e == nullptr) return -1;
  std::optional<bool> finished;
  if (e->drawn < e->pictures) {
    const double beat = static_cast<double>(e->drawn) * kRate / e->fps / e->framesPerBeat;
    detail::draw3DFrame(e->picture, beat);
    ++e->drawn;
    if (!e->writer->add(e->picture)) return -1;
  } else if (plat::clock::isFake()) {
    // On the fake clock the steps never depend on how fast the encoders
    // run: the last pictures are waited for in one step, a wait the real
    // clock spends in steps under the progress window.
    const uint64_t from = plat::clock::realMicros();
    finished = e->writer->finish();
    plat::clock::countAsPause(plat::clock::realMicros() - from);
  } else {
    // The last pictures are encoded a step at a time, so the progress moves
    // and a Cancel is heard until the file is done.
    finished = e->writer->finishWithin(kFinishStep);
  }
  // The pictures encoded, against all of them (on the fake clock those
  // drawn): a picture's cost is nearly all its encoding, and the drawing runs
  // ahead of it by the pictures the writer holds, which a bar moving as they
  // are drawn would count as done, so that the time left from its pace
  // first says too little and then grows.
  const int64_t encoded = plat::clock::isFake() ? e->drawn : e->writer->encoded();
  if (done != nullptr) *done = static_cast<double>(encoded) / static_cast<double>(e->pictures);
  if (!finished) return 0;
  return *finished ? 1 : -1;
}

// The song's sound track joined with the rendered pictures, mixed as the
// join needs it: a block of the song at a time, never the whole of it.
struct InterleavedExport {
  explicit InterleavedExport(Renderer::SongBlocks blocks) : song(std::move(blocks)) {}
  Renderer::SongBlocks song;
  std::vector<float> mixed;
  std::unique_ptr<plat::video::SoundTrackJoin> join;
};

std::unique_ptr<InterleavedExport>& interleaved() {
  static std::unique_ptr<InterleavedExport> e;
  return e;
}

int32_t beginInterleaved(const std::string& target, const std::string& video) {
  interleaved().reset();
  if (target.empty() || video.empty()) return 1;
  detail::State& s = state();
  auto e = std::make_unique<InterleavedExport>(
      Renderer::SongBlocks(s.renderer, s.model.song(), s.transport.framesPerBeat(), s.transport.speed(),
                           s.transport.masterVolume, masterFxFrom(s.masterFx)));
  InterleavedExport& job = *e;
  job.join = plat::video::SoundTrackJoin::begin(
      plat::files::toHost(video), plat::files::toHost(target), job.song.frames(), [&job](int16_t* out, int64_t frames) {
        job.mixed.resize(static_cast<std::size_t>(frames * 2));
        job.song.next(job.mixed.data(), frames);
        std::transform(job.mixed.begin(), job.mixed.end(), out, [](float v) {
          return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        });
      });
  if (!job.join) return 1;
  interleaved() = std::move(e);
  return 0;
}

int32_t interleavedStep(double* done) {
  InterleavedExport* e = interleaved().get();
  if (e == nullptr || !e->join->step()) return -1;
  if (done != nullptr) *done = e->join->done();
  return e->join->complete() ? 1 : 0;
}

}  // namespace

// The whole song from its start, whatever `start` and `end` say (the callers
// always send -1); an empty song gives one picture.
int32_t DoLive3DExport(int32_t width, int32_t height, char* path, double start, double end, int32_t fps, char* codec) {
  logCall("DoLive3DExport", {arg(width), arg(height), arg(path), arg(start), arg(end), arg(fps), arg(codec)});
  if (beginLive3D(width, height, detail::in(path), fps, detail::in(codec)) != 0) return 1;
  int32_t step = 0;
  while (step == 0) step = live3DStep(nullptr);
  live3D().reset();
  return step == 1 ? 0 : 1;
}

int32_t BeginLive3DExport(int32_t width, int32_t height, char* path, int32_t fps, char* codec) {
  logCall("BeginLive3DExport", {arg(width), arg(height), arg(path), arg(fps), arg(codec)});
  return beginLive3D(width, height, detail::in(path), fps, detail::in(codec));
}

int32_t Live3DExportStep(double* done) { return live3DStep(done); }

int32_t EndLive3DExport() {
  logCall("EndLive3DExport", {});
  live3D().reset();
  return 0;
}

int32_t ExportInterleaved(char* path, char* initialAviFile) {
  logCall("ExportInterleaved", {arg(path), arg(initialAviFile)});
  if (beginInterleaved(detail::in(path), detail::in(initialAviFile)) != 0) return 1;
  int32_t step = 0;
  while (step == 0) step = interleavedStep(nullptr);
  interleaved().reset();
  return step == 1 ? 0 : 1;
}

int32_t BeginInterleavedExport(char* path, char* initialAviFile) {
  logCall("BeginInterleavedExport", {arg(path), arg(initialAviFile)});
  return beginInterleaved(detail::in(path), detail::in(initialAviFile));
}

int32_t ExportInterleavedStep(double* done) { return interleavedStep(done); }

int32_t EndInterleavedExport() {
  logCall("EndInterleavedExport", {});
  interleaved().reset();
  return 0;
}

}  // namespace plat::audioengine
