// Saving a long take of the recording studio at any tempo: a 16-bit stereo
// WAV of noise (10 minutes unless QUELBO_BENCH_MINUTES says otherwise) saved
// at the base tempo (140, where it is copied as it is) and at 97, 120, 160 and
// 180 (re-pitched; the build before's way at 97 only), led by two beats of
// silence and filled up to whole bars.
//   Streamed  the studio's save, a block at a time;
//   Whole     the same file made as the build before made it: the take
//             re-pitched whole (the tool library's APitchWaveFile), then read
//             whole again to be led and filled, and written again.
// Per tempo the wall time and what the save added to the process's peak
// resident memory (the peak is reset before it), beside the take's size; and
// whether the streamed file is byte for byte the whole one (same_bytes 1; at
// 140 only: elsewhere the build before rounded the rate to whole hertz, and
// its take drifted from where it was played). Beside a re-pitched take, the
// largest difference of a sample (most_apart, in steps of 16 bits) from the
// same take re-pitched by the converter itself, a frame at a time, as the
// streamed save did before it took the kernel from a table. At 180 that
// difference is one frame's: the converter sums its place in the take in
// doubles, 7/9 of a frame a frame, and comes out a hair short of the end
// where the table's whole numbers land on it, so it makes one frame more,
// past the take's last (the start of the filter's ring after the sound),
// where the table's file has the silence that follows the take.
// A save's peak memory is its own only in a run of that save alone
// (--benchmark_filter=Streamed/97/): a save before it leaves freed memory
// that the next takes again unseen. Part of it is the code and tables of
// the libraries the save is the first to use, read in from their files
// once a process and kept (file_added_MiB, what the save left of them): a
// re-pitched save is the first to use the converter and to start a thread.
// The goal: at every tempo within 1.3 times the time and memory of the save
// at 140. Run from the build folder of a release build:
//   build-bench/take_save_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchKit.h"
#include "features/recording/TakeFile.h"
#include "platform/files/Files.h"
#include "platform/media/WaveFile.h"
#include "platform/toollib/ToolLib.h"

namespace {

const std::filesystem::path& work() {
  static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quelbo-take-save-bench";
  return folder;
}

// The take, written once for all the runs, by its Windows path.
std::string take() {
  const char* env = std::getenv("QUELBO_BENCH_MINUTES");
  const int64_t minutes = env != nullptr ? std::max(1, std::atoi(env)) : 10;
  plat::files::setRoot(work() / "root");
  const std::filesystem::path wav = work() / "root" / "c" / "take.wav";
  benchkit::writeNoise(wav, minutes * 60 * 44100 * 4, 0x3FFF3FFFu);
  return "C:\\take.wav";
}

constexpr double kLeadBeats = 2.0;

// As the build before: re-pitched whole, then led and filled whole.
bool saveWhole(const std::string& source, const std::string& target, int32_t tempo) {
  // The build before's factor: a straight line through 1.4 at 100 and 1 at 140.
  const double divisor = 100.0 / 140.0 + 2.0 * (double(tempo) - 100.0) / 80.0 * (1.0 - 100.0 / 140.0);
  if (plat::toollib::APitchWaveFile(source, target, static_cast<float>(1.0 / divisor)) != 1) return false;
  plat::media::Pcm16 pcm;
  if (!plat::media::readWaveFile(target, pcm)) return false;
  const int64_t bar = 75600;
  const auto lead = static_cast<int64_t>(std::llround(kLeadBeats * double(bar) / 4.0));
  pcm.samples.insert(pcm.samples.begin(), static_cast<std::size_t>(lead * pcm.channels), 0);
  const int64_t whole = std::max<int64_t>(1, (pcm.frames() + bar - 1) / bar) * bar;
  pcm.samples.resize(static_cast<std::size_t>(whole * pcm.channels), 0);
  return plat::media::writeWaveFile(target, pcm);
}

bool saveStreamed(const std::string& source, const std::string& target, int32_t tempo) {
  return recording::saveTakeAtBaseTempo(source, target, tempo, 140, kLeadBeats, [](double) { return true; });
}

// The streamed save, re-pitched by the converter itself.
bool saveThroughConverter(const std::string& source, const std::string& target, int32_t tempo) {
  plat::media::WaveReader in;
  plat::media::WaveWriter out;
  if (!in.open(source) || !out.open(target, 44100, in.channels())) return false;
  const int64_t bar = 75600;
  const auto lead = static_cast<int64_t>(std::llround(kLeadBeats * double(bar) / 4.0));
  const std::vector<int16_t> silence(static_cast<std::size_t>(bar * in.channels()), 0);
  if (!out.write(silence.data(), lead)) return false;
  const int64_t pitched =
      plat::media::copyAtRate(in, in.rate() * 140, 44100 * tempo, out, {}, plat::media::Kernel::Converter);
  if (pitched < 0) return false;
  const int64_t written = lead + pitched, whole = std::max<int64_t>(1, (written + bar - 1) / bar) * bar;
  return out.write(silence.data(), whole - written) && out.commit();
}

// The largest difference of two wave files' samples; -1 when their lengths differ.
int mostApart(const std::string& a, const std::string& b) {
  plat::media::Pcm16 x, y;
  if (!plat::media::readWaveFile(a, x) || !plat::media::readWaveFile(b, y) || x.samples.size() != y.samples.size())
    return -1;
  int most = 0;
  for (std::size_t i = 0; i < x.samples.size(); ++i) most = std::max(most, std::abs(x.samples[i] - y.samples[i]));
  return most;
}

std::string bytesOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Save>
void measure(benchmark::State& state, Save save, const char* name) {
  const std::string source = take();
  const std::string target = std::string("C:\\") + name + std::to_string(state.range(0)) + ".wav";
  const auto tempo = static_cast<int32_t>(state.range(0));
  long added = 0, fileAdded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const long before = benchkit::statusKib("VmRSS:"), fileBefore = benchkit::statusKib("RssFile:");
    benchkit::resetPeak();
    state.ResumeTiming();
    if (!save(source, target, tempo)) {
      state.SkipWithError("the take was not saved");
      break;
    }
    state.PauseTiming();
    added = std::max(added, benchkit::statusKib("VmHWM:") - before);
    fileAdded = std::max(fileAdded, benchkit::statusKib("RssFile:") - fileBefore);
    state.ResumeTiming();
  }
  state.counters["peak_added_MiB"] = double(added) / 1024.0;
  state.counters["file_added_MiB"] = double(fileAdded) / 1024.0;
  state.counters["take_MiB"] = double(std::filesystem::file_size(work() / "root" / "c" / "take.wav")) / 1048576.0;
  const std::filesystem::path whole = work() / "root" / "c" / ("whole" + std::to_string(state.range(0)) + ".wav");
  const std::filesystem::path streamed = work() / "root" / "c" / ("streamed" + std::to_string(state.range(0)) + ".wav");
  if (std::filesystem::exists(whole) && std::filesystem::exists(streamed))
    state.counters["same_bytes"] = bytesOf(whole) == bytesOf(streamed) ? 1 : 0;
  if (std::string(name) == "streamed" && tempo != 140 && saveThroughConverter(source, "C:\\converter.wav", tempo))
    state.counters["most_apart"] = mostApart(target, "C:\\converter.wav");
}

void BM_Whole(benchmark::State& state) { measure(state, saveWhole, "whole"); }
void BM_Streamed(benchmark::State& state) { measure(state, saveStreamed, "streamed"); }

BENCHMARK(BM_Whole)->Arg(140)->Arg(97)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Streamed)
    ->Arg(140)
    ->Arg(97)
    ->Arg(120)
    ->Arg(160)
    ->Arg(180)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
