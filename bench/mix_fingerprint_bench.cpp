// Opening a mix with a long sample inside: the sample's listed file (16-bit
// stereo noise, 60 minutes unless QUELBO_BENCH_MINUTES says otherwise, its
// time of change an hour back) is embedded into mix data, then the wave is
// asked for as a mix opening asks (fnCreateNextWaveFile): the listed file is
// still the one embedded, so the file is delivered as it is once it is
// recognised. Three openings, each timed as the wall time of the call:
//   after_save   in the process that embedded it;
//   again        the same, a second time;
//   fresh        in a process that knows nothing of it (a later start).
// The goal: within 0.2 s, or in steps a progress window can show (the
// longest stretch between two of them, `longest_step_ms`, for the fresh one
// asked in steps). Run from the build folder of a release build:
//   build-bench/mix_fingerprint_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchKit.h"
#include "platform/files/Files.h"
#include "platform/media/WaveEmbed.h"

namespace media = plat::media;
namespace files = plat::files;

namespace {

const std::filesystem::path& work() {
  static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quelbo-mix-fingerprint-bench";
  return folder;
}

constexpr const char* kListed = "C:\\long.wav";
constexpr const char* kMix = "C:\\mix.dat";

// The listed file and a mix holding it, made once for all the runs.
bool prepare() {
  files::setRoot(work());
  const std::filesystem::path wav = work() / "c" / "long.wav";
  const char* env = std::getenv("QUELBO_BENCH_MINUTES");
  const int64_t bytes = (env != nullptr ? std::max(1, std::atoi(env)) : 60) * int64_t(60 * 44100 * 4);
  benchkit::writeNoise(wav, bytes);
  files::FileTimes t;
  files::getFileTimes(kListed, t);
  t.lastWrite -= int64_t(36'000'000'000);
  return files::setFileTimes(kListed, t);
}

// Embeds the listed file into a fresh mix.
bool embed() {
  if (!files::writeAll(kMix, "engine data")) return false;
  (void)media::fnOpenMixFile(kMix);
  (void)media::fnWriteWaveList();
  return media::fnWriteNextWave("Long", kListed) == 1 && media::fnCloseMixFile() == 1;
}

// One opening: true when the listed file was delivered.
bool openOnce() {
  (void)media::fnOpenMixFile(kMix);
  media::fnSetDefaultDestination("C:\\MIXWAVES\\");
  media::fnReadWaveList();
  char buffer[media::kWaveEmbedPathBuffer];
  std::fill(std::begin(buffer), std::end(buffer), ' ');
  const bool delivered = media::fnCreateNextWaveFile("Long", kListed, buffer) == 1 && std::string(buffer) == kListed;
  (void)media::fnCloseMixFile();
  return delivered;
}

void BM_OpenMixWithLongSample(benchmark::State& state) {
  if (!prepare()) return state.SkipWithError("the listed file's time could not be set");
  const int opening = int(state.range(0));  // 0 after the save, 1 again, 2 fresh
  for (auto _ : state) {
    state.PauseTiming();
    media::resetWaveEmbed();
    if (!embed()) {
      state.SkipWithError("not embedded");
      break;
    }
    if (opening == 1) openOnce();
    if (opening == 2) media::resetWaveEmbed();
    state.ResumeTiming();
    if (!openOnce()) {
      state.SkipWithError("the listed file was not delivered");
      break;
    }
  }
}
BENCHMARK(BM_OpenMixWithLongSample)
    ->ArgName("after_save0_again1_fresh2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The fresh opening as the program asks for it, in steps: the longest
// stretch between two steps is what the screen waits at most.
void BM_OpenMixWithLongSampleInSteps(benchmark::State& state) {
  if (!prepare()) return state.SkipWithError("the listed file's time could not be set");
  double longest = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    media::resetWaveEmbed();
    if (!embed()) {
      state.SkipWithError("not embedded");
      break;
    }
    media::resetWaveEmbed();
    (void)media::fnOpenMixFile(kMix);
    media::fnSetDefaultDestination("C:\\MIXWAVES\\");
    media::fnReadWaveList();
    state.ResumeTiming();
    char buffer[media::kWaveEmbedPathBuffer];
    bool stopped = false;
    auto last = std::chrono::steady_clock::now();
    const auto step = [&](double) {
      const auto now = std::chrono::steady_clock::now();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
      return true;
    };
    if (media::createNextWaveFile("Long", kListed, buffer, step, stopped) != 1)
      state.SkipWithError("the listed file was not delivered");
    longest =
        std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - last).count());
    (void)media::fnCloseMixFile();
  }
  state.counters["longest_step_ms"] = longest;
}
BENCHMARK(BM_OpenMixWithLongSampleInSteps)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
