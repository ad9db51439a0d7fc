// The song's WAV export of a long song: the demo song's eight bars repeated
// for 10 and 60 minutes, on the demo installation's samples, written the way
// the arranger's export writes it. Per export the wall time, and what the
// export added to the process's peak resident memory (the peak is reset just
// before it). Then the song's video export at the export scene's default
// settings (320 x 240, 12 pictures a second, Cinepak) with its sound track,
// of the demo song and of its bars repeated for a minute: the wall time
// beside the song's own length, and per picture; and the join of a long
// song's pictures with its sound track alone; and a 10-minute song's video
// export with the time left its progress window says. Run from the build folder
// of a release build:
//   build-bench/song_export_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchKit.h"
#include "engine/MixFile.h"
#include "features/video/qb_VideoExport.h"
#include "foundation/WorkInSteps.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/audioengine/song/MixData.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"

namespace ae = plat::audioengine;

namespace {

std::vector<char> text(const std::string& s) { return std::vector<char>(s.c_str(), s.c_str() + s.size() + 1); }

// The engine started on the demo installation with the start song repeated
// until it lasts `minutes`; the export goes to `out` (a host path).
bool loadLongSong(int minutes, const std::filesystem::path& work) {
  const std::filesystem::path root = std::filesystem::path(QUELBO_BINARY_DIR) / "demo-root";
  plat::files::setRoot(root);
  std::string bytes;
  mixfile::Parts parts;
  ae::MixDocument doc;
  if (!plat::files::readAll("C:\\Quelbo\\Mix\\start.mix", bytes) || !mixfile::parse(bytes, parts) ||
      !ae::parseMix(parts.engine, doc) || doc.song.clips.empty())
    return false;
  double songBeats = 0.0;
  for (const ae::Clip& c : doc.song.clips) songBeats = std::max(songBeats, c.end());
  // 18900 frames a beat at 44100 Hz.
  const int copies = std::max(1, int(std::ceil(minutes * 60.0 * 44100.0 / 18900.0 / songBeats)));
  const std::vector<ae::Clip> once = doc.song.clips;
  doc.song.clips.clear();
  for (int i = 0; i < copies; ++i)
    for (ae::Clip c : once) {
      c.pos += i * songBeats;
      doc.song.clips.push_back(c);
    }
  const std::string mix = plat::files::toWindows(work / "long.mix");
  if (!plat::files::writeAll(mix, ae::serializeMix(doc))) return false;
  plat::clock::useFakeClock(0);
  ae::resetForTests();
  auto modules = text("C:\\Quelbo\\Morvel4\\Program\\Modules"), empty = text("");
  auto layout = text("ArrangerConstants\\ArrangerConstants_a.txt");
  ae::DoAudioProxyInit(modules.data(), layout.data(), empty.data(), 0, 0, 800, 400, 140.0 / 60.0, 48, 1, 1, 1);
  auto blockA = text("C:\\Quelbo\\Morvel4\\QSB\\QSBBLOCKA"), blockB = text("C:\\Quelbo\\Morvel4\\QSB\\QSBBLOCKB");
  ae::SetPathForBlockType(blockA.data(), 1);
  ae::SetPathForBlockType(blockB.data(), 2);
  auto path = text(mix);
  return ae::LoadMix(path.data()) == 0;
}

void BM_ExportLongSong(benchmark::State& state) {
  const int minutes = int(state.range(0));
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "quelbo-song-export-bench";
  std::filesystem::create_directories(work);
  if (!loadLongSong(minutes, work)) {
    state.SkipWithError("the demo installation's start song was not found: run from a build folder");
    return;
  }
  auto out = text(plat::files::toWindows(work / "long.wav"));
  long added = 0;
  for (auto _ : state) {
    const long before = benchkit::statusKib("VmRSS:");
    benchkit::resetPeak();
    if (ae::ExportAudioMix(out.data()) != 0) state.SkipWithError("the export failed");
    added = std::max(added, benchkit::statusKib("VmHWM:") - before);
  }
  state.counters["peak_added_MiB"] = double(added) / 1024.0;
  state.counters["wav_MiB"] = double(std::filesystem::file_size(work / "long.wav")) / 1048576.0;
  ae::resetForTests();
  plat::clock::useRealClock();
  std::filesystem::remove_all(work);
}
BENCHMARK(BM_ExportLongSong)->ArgName("minutes")->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

// Minutes 0: the demo song once.
void BM_ExportVideo(benchmark::State& state) {
  const int minutes = int(state.range(0));
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "quelbo-video-export-bench";
  std::filesystem::create_directories(work);
  if (!loadLongSong(minutes, work)) {
    state.SkipWithError("the demo installation's start song was not found: run from a build folder");
    return;
  }
  constexpr int kFps = 12;
  auto pictures = text(plat::files::toWindows(work / "pictures.avi"));
  auto video = text(plat::files::toWindows(work / "video.avi"));
  auto codec = text("Cinepak Codec von Radius");
  const double seconds = ae::GetMixLength() * 4.0 * 18900.0 / 44100.0;
  for (auto _ : state) {
    if (ae::DoLive3DExport(320, 240, pictures.data(), -1.0, -1.0, kFps, codec.data()) != 0 ||
        ae::ExportInterleaved(video.data(), pictures.data()) != 0)
      state.SkipWithError("the export failed");
  }
  state.counters["song_s"] = seconds;
  // Each an export's wall time divided by the song's length, and by its pictures (in ms).
  const auto perExport = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
  state.counters["times_song"] = benchmark::Counter(seconds, perExport);
  state.counters["ms_per_picture"] = benchmark::Counter(std::ceil(seconds * kFps) / 1000.0, perExport);
  ae::resetForTests();
  plat::clock::useRealClock();
  std::filesystem::remove_all(work);
}
BENCHMARK(BM_ExportVideo)->ArgName("minutes")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The video export of a long song as the export scene runs it (320 x 240,
// 12 pictures a second, Cinepak, with its sound track), step by step on the
// real clock: its wall time beside the song's length, and the time left the
// progress window says 6, 26 and 60 seconds in (from the same part done and
// the same reckoning), in minutes, beside the time the export then really
// had left (a minute's song for a quick look). Run it pinned to one core
// (taskset -c N) for the figures of a person's one-core machine, on a
// machine otherwise idle: a pace that changes under other work changes the
// estimate with it. It takes about one and a half times the song.
void BM_VideoExportTimeLeft(benchmark::State& state) {
  const int minutes = int(state.range(0));
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "quelbo-video-time-left-bench";
  std::filesystem::create_directories(work);
  if (!loadLongSong(minutes, work)) {
    state.SkipWithError("the demo installation's start song was not found: run from a build folder");
    return;
  }
  plat::clock::useRealClock();
  auto pictures = text(plat::files::toWindows(work / "pictures.avi"));
  auto video = text(plat::files::toWindows(work / "video.avi"));
  auto codec = text("Cinepak Codec von Radius");
  const double seconds = ae::GetMixLength() * 4.0 * 18900.0 / 44100.0;
  constexpr double kMarks[] = {6.0, 26.0, 60.0};
  double told[3] = {0, 0, 0}, at[3] = {0, 0, 0}, total = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    std::size_t next = 0;
    // The part of the whole export done, as the progress window is told it.
    const auto tell = [&](double part) {
      const double s = since();
      if (next < 3 && s >= kMarks[next] && part > 0.0) {
        told[next] = WorkInSteps::leftMs(uint32_t(s * 1000.0), part) / 60000.0;
        at[next++] = s;
      }
    };
    double done = 0.0;
    int32_t step = 0;
    bool ok = ae::BeginLive3DExport(320, 240, pictures.data(), 12, codec.data()) == 0;
    while (ok && step == 0) {
      tell(qb_VideoExport::kPicturesPart * done);
      step = ae::Live3DExportStep(&done);
    }
    static_cast<void>(ae::EndLive3DExport());
    ok = ok && step == 1 && ae::BeginInterleavedExport(video.data(), pictures.data()) == 0;
    step = 0;
    while (ok && step == 0) {
      tell(qb_VideoExport::kPicturesPart + (qb_VideoExport::kSoundTrackPart - qb_VideoExport::kPicturesPart) * done);
      step = ae::ExportInterleavedStep(&done);
    }
    static_cast<void>(ae::EndInterleavedExport());
    if (!ok || step != 1) state.SkipWithError("the export failed");
    total = since();
  }
  state.counters["song_s"] = seconds;
  state.counters["export_s"] = total;
  state.counters["times_song"] = total / seconds;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string mark = std::to_string(int(kMarks[i])) + "s";
    state.counters["told_left_min_at_" + mark] = told[i];
    state.counters["real_left_min_at_" + mark] = (total - at[i]) / 60.0;
  }
  ae::resetForTests();
  std::filesystem::remove_all(work);
}
BENCHMARK(BM_VideoExportTimeLeft)
    ->ArgName("minutes")
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// The video export's join of the pictures with the song's sound track, for a
// long song: its wall time and what it added to the process's peak resident
// memory, beside the sound track's size. The pictures are few and small (one
// a second, 32 x 32, uncompressed), so the sound is nearly all of the file.
void BM_JoinSoundTrack(benchmark::State& state) {
  const int minutes = int(state.range(0));
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "quelbo-sound-track-bench";
  std::filesystem::create_directories(work);
  if (!loadLongSong(minutes, work)) {
    state.SkipWithError("the demo installation's start song was not found: run from a build folder");
    return;
  }
  auto pictures = text(plat::files::toWindows(work / "pictures.avi"));
  auto video = text(plat::files::toWindows(work / "video.avi"));
  auto raw = text("");
  if (ae::DoLive3DExport(32, 32, pictures.data(), -1.0, -1.0, 1, raw.data()) != 0) {
    state.SkipWithError("the pictures were not rendered");
    return;
  }
  long added = 0;
  for (auto _ : state) {
    const long before = benchkit::statusKib("VmRSS:");
    benchkit::resetPeak();
    if (ae::ExportInterleaved(video.data(), pictures.data()) != 0) state.SkipWithError("the join failed");
    added = std::max(added, benchkit::statusKib("VmHWM:") - before);
  }
  state.counters["peak_added_MiB"] = double(added) / 1024.0;
  state.counters["sound_MiB"] = double(ae::GetMixLength() * 4.0 * 18900.0 * 4.0) / 1048576.0;
  ae::resetForTests();
  plat::clock::useRealClock();
  std::filesystem::remove_all(work);
}
BENCHMARK(BM_JoinSoundTrack)->ArgName("minutes")->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
