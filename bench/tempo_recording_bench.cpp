// A long recording in a song at any tempo: a 16-bit stereo WAV of noise
// (30 minutes unless QUELBO_BENCH_MINUTES says otherwise) dropped on a track
// of a song at 140 beats a minute (the base tempo, where the recording plays
// as it is) and at 132, 90 and 180, then the song played for a second; and
// the song saved with it and opened again, as a later start does, and played.
// Per tempo the wall time and what the work added to the process's peak
// resident memory (the peak is reset before it), beside the WAV's size; the
// goal is the same figures at every tempo: at most 1.2 times the WAV more
// than before, in at most 1.3 times the time at 140. Run from the build
// folder of a release build:
//   build-bench/tempo_recording_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "BenchKit.h"
#include "platform/files/Files.h"

namespace ae = plat::audioengine;

namespace {

std::vector<char> text(const std::string& s) { return std::vector<char>(s.c_str(), s.c_str() + s.size() + 1); }

const std::filesystem::path& work() {
  static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quelbo-tempo-recording-bench";
  return folder;
}

// The recording, written once for all the runs.
std::filesystem::path recording() {
  const char* env = std::getenv("QUELBO_BENCH_MINUTES");
  const int64_t minutes = env != nullptr ? std::max(1, std::atoi(env)) : 30;
  const std::filesystem::path wav = work() / "take.wav";
  // Quiet enough never to bend at the mixer's headroom.
  benchkit::writeNoise(wav, minutes * 60 * 44100 * 4, 0x3FFF3FFFu);
  return wav;
}

// A fresh engine at a tempo on the fake clock, on the demo installation.
void startEngine(double bpm) {
  plat::files::setRoot(std::filesystem::path(QUELBO_BINARY_DIR) / "demo-root");
  plat::clock::useFakeClock(0);
  ae::resetForTests();
  auto modules = text("C:\\Quelbo\\Morvel4\\Program\\Modules"), empty = text("");
  auto layout = text("ArrangerConstants\\ArrangerConstants_a.txt");
  ae::DoAudioProxyInit(modules.data(), layout.data(), empty.data(), 0, 0, 800, 400, 140.0 / 60.0, 48, 1, 1, 1);
  ae::SetMasterPitch(bpm / 140.0);
}

// A second of the song, played as the clock moves.
void playASecond() {
  ae::MainPlay(1);
  for (uint32_t ms = 10; ms <= 1000; ms += 10) {
    plat::clock::advance(10);
    ae::advance(plat::clock::now());
  }
  ae::MainPlay(0);
}

// One figure: the work's wall time (the benchmark's) and the memory it added.
template <class Work>
void measure(benchmark::State& state, Work work) {
  const std::filesystem::path wav = recording();
  long added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    startEngine(double(state.range(0)));
    const long before = benchkit::statusKib("VmRSS:");
    benchkit::resetPeak();
    state.ResumeTiming();
    if (!work(wav)) {
      state.SkipWithError("the recording was not taken");
      break;
    }
    state.PauseTiming();
    added = std::max(added, benchkit::statusKib("VmHWM:") - before);
    ae::resetForTests();
    state.ResumeTiming();
  }
  state.counters["peak_added_MiB"] = double(added) / 1024.0;
  state.counters["wav_MiB"] = double(std::filesystem::file_size(wav)) / 1048576.0;
  plat::clock::useRealClock();
}

bool dropAndPlay(const std::filesystem::path& wav) {
  auto name = text("take"), file = text(plat::files::toWindows(wav));
  const int32_t failed = ae::ArrangerCreateNewClip(0, 0.0f, 4096.0, name.data(), file.data(), 1, 0, 0, 0, 0, 0, -1);
  playASecond();
  return failed == 0 && ae::heldSounds().bytes > 0;
}

void BM_DropAtTempo(benchmark::State& state) { measure(state, dropAndPlay); }

void BM_OpenSongAtTempo(benchmark::State& state) {
  // The song saved with the recording at its tempo, opened by a fresh engine.
  const double bpm = double(state.range(0));
  const std::filesystem::path song = work() / ("song" + std::to_string(int(bpm)) + ".dat");
  startEngine(bpm);
  auto path = text(plat::files::toWindows(song));
  auto name = text("take"), file = text(plat::files::toWindows(recording()));
  ae::ArrangerCreateNewClip(0, 0.0f, 4096.0, name.data(), file.data(), 1, 0, 0, 0, 0, 0, -1);
  benchkit::mustHave(ae::SaveMix(path.data(), 0) == 0, "saving the song");
  ae::resetForTests();
  measure(state, [&](const std::filesystem::path&) {
    if (ae::LoadMix(path.data()) != 0) return false;
    playASecond();
    return ae::heldSounds().bytes > 0;
  });
}

BENCHMARK(BM_DropAtTempo)
    ->ArgName("bpm")
    ->Arg(140)
    ->Arg(132)
    ->Arg(90)
    ->Arg(180)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenSongAtTempo)
    ->ArgName("bpm")
    ->Arg(140)
    ->Arg(132)
    ->Arg(90)
    ->Arg(180)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
