// The wave editor's waveform redraw for a 10-minute stereo sample at 44.1 kHz,
// across a full-width editor (1000 pixels) and a full screen (1920): the
// whole sample, a close zoom, and one redraw after an edit of the whole
// sample (which renews the min/max summary). Then the whole-sample edits on
// their own and through the editor widget to the screen, one at a time and
// in a row past what the undo history keeps, each beside sox doing the same
// edit file to file on the same sample (skipped where sox is not installed;
// bench/whole_sample_edit_bench.sh installs it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/gui/HeadlessBackend.h"
#include "platform/gui/WindowSystem.h"
#include "platform/waveeditor/WaveData.h"
#include "platform/waveeditor/WaveDraw.h"
#include "platform/waveeditor/WaveEditor.h"

namespace {

using plat::waveeditor::WaveData;

// Ten minutes of a stereo sine, made once; each edit bench loads its own copy.
const plat::waveeditor::Frames& tenMinuteFrames() {
  static const plat::waveeditor::Frames frames = [] {
    constexpr int64_t kFrames = int64_t(44100) * 600;
    plat::waveeditor::Frames f(std::size_t(kFrames) * 2);
    for (int64_t i = 0; i < kFrames; ++i) {
      const auto v = int16_t(12000.0 * std::sin(double(i) * 0.0313) * std::sin(double(i) * 0.00001));
      f[std::size_t(i) * 2] = v;
      f[std::size_t(i) * 2 + 1] = int16_t(-v);
    }
    return f;
  }();
  return frames;
}

void loadTenMinutes(WaveData& w) { w.assign(tenMinuteFrames(), 44100); }

// The studio keeps its history on disk, in the program's folder: here the
// system's temporary one. Without one, a long edit makes new frames.
void keepHistoryAsTheStudio(WaveData& w) {
  w.keepHistoryIn(plat::files::toWindows(std::filesystem::temp_directory_path()));
}

// The whole-sample edits by their number, and sox's effect for the same edit of ten minutes.
constexpr const char* kEditNames[] = {"fade-out", "normalise", "silence", "reverse"};
constexpr const char* kSoxEffects[] = {"fade t 0 600 600", "norm", "vol 0", "reverse"};

const WaveData& tenMinutes() {
  static WaveData wave;
  if (wave.length() == 0) loadTenMinutes(wave);
  return wave;
}

void BM_RedrawWhole(benchmark::State& state) {
  const WaveData& wave = tenMinutes();
  const int width = int(state.range(0)), height = 190;
  std::vector<plat::Pixel> pixels(std::size_t(width) * height);
  for (auto _ : state) {
    plat::waveeditor::drawWaveform(wave, 0, wave.length(), pixels.data(), width, height, width, {});
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_RedrawWhole)->Arg(1000)->Arg(1920)->Unit(benchmark::kMillisecond);

void BM_RedrawOneSecondShown(benchmark::State& state) {
  const WaveData& wave = tenMinutes();
  const int width = 1000, height = 190;
  std::vector<plat::Pixel> pixels(std::size_t(width) * height);
  for (auto _ : state) {
    plat::waveeditor::drawWaveform(wave, wave.length() / 2, 44100, pixels.data(), width, height, width, {});
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_RedrawOneSecondShown)->Unit(benchmark::kMillisecond);

void BM_FadeOutAllThenRedraw(benchmark::State& state) {
  WaveData wave;
  loadTenMinutes(wave);
  const int width = 1000, height = 190;
  std::vector<plat::Pixel> pixels(std::size_t(width) * height);
  for (auto _ : state) {
    wave.fadeOut();
    plat::waveeditor::drawWaveform(wave, 0, wave.length(), pixels.data(), width, height, width, {});
    state.PauseTiming();
    wave.undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FadeOutAllThenRedraw)->Unit(benchmark::kMillisecond)->Iterations(3);

// 0 fade-out, 1 normalise, 2 silence, 3 reverse; the edit alone, its undo outside the timing.
void BM_WholeSampleEdit(benchmark::State& state) {
  WaveData wave;
  keepHistoryAsTheStudio(wave);
  loadTenMinutes(wave);
  const auto edit = state.range(0);
  state.SetLabel(kEditNames[edit]);
  for (auto _ : state) {
    if (edit == 2) wave.selectAll();
    const bool changed = edit == 0   ? wave.fadeOut()
                         : edit == 1 ? wave.normalize()
                         : edit == 2 ? wave.silence()
                                     : wave.reverse();
    benchmark::DoNotOptimize(changed);
    state.PauseTiming();
    wave.undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WholeSampleEdit)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5);

// The process's resident memory now and at its peak since the last reset, in bytes (Linux).
uint64_t residentBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stoull(line.substr(std::string(field).size())) * 1024;
  return 0;
}
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Reverse of a whole sample of MINUTES minutes as the studio makes it, the
// editor alone holding it: the peak resident memory over what the process
// held before the sample came (the goal: at most twice the sample), beside
// the sample's own size.
void BM_WholeSampleReverseMemory(benchmark::State& state) {
  const int64_t frames = int64_t(44100) * 60 * state.range(0);
  const uint64_t sampleBytes = uint64_t(frames) * 2 * sizeof(int16_t);
  double overMiB = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    const uint64_t before = residentBytes("VmRSS:");
    WaveData wave;
    keepHistoryAsTheStudio(wave);
    {
      plat::waveeditor::Frames f(std::size_t(frames) * 2);
      for (std::size_t i = 0; i < f.size(); ++i) f[i] = int16_t((i * 37) % 20000 - 10000);
      wave.assign(std::move(f), 44100);
    }
    resetPeakResident();
    state.ResumeTiming();
    benchmark::DoNotOptimize(wave.reverse());
    state.PauseTiming();
    overMiB =
        std::max(overMiB, double(residentBytes("VmHWM:") - std::min(before, residentBytes("VmHWM:"))) / 1048576.0);
    state.ResumeTiming();
  }
  state.counters["sample_mib"] = double(sampleBytes) / 1048576.0;
  state.counters["over_mib"] = overMiB;
  state.counters["goal_mib"] = 2.0 * double(sampleBytes) / 1048576.0;
}
BENCHMARK(BM_WholeSampleReverseMemory)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same edits as the studio makes them: through the wave-editor widget at
// the studio's size on a headless screen, from the verb to the screen
// composited with the redrawn wave (the edit, the summary of the changed
// frames, the redraw of the widget and the screen); the undo outside the
// timing. Or `inARow`, as a user makes them one after another, no undo
// between: the sample held by another as well (the engine holds what it was
// handed to play), and the history already keeping as many whole copies as
// it can, so that each edit lets one go.
void editsToScreen(benchmark::State& state, bool inARow) {
  plat::gui::WindowSystem ws(std::make_unique<plat::gui::HeadlessBackend>(plat::Size{1024, 768}));
  const plat::gui::Hwnd screen = ws.createWindow(0, {0, 0, 1024, 768}, plat::gui::style::Visible);
  plat::waveeditor::WaveEditor editor(ws, screen);
  editor.place(plat::Rect::fromSize(17, 168, 798, 152));
  ws.show(editor.hwnd(), true);
  loadTenMinutes(editor.data());
  const plat::files::SharedFrames engine = inARow ? editor.data().sharedFrames() : nullptr;
  editor.SetScrollPosX(0, int32_t(editor.data().length()));
  ws.composite();
  const auto edit = state.range(0);
  state.SetLabel(kEditNames[edit]);
  const auto editOnce = [&] {
    if (edit == 0) editor.FadeOut(0);
    if (edit == 1) editor.Normalize();
    if (edit == 2) editor.SetSilence();
    benchmark::DoNotOptimize(ws.composite());
  };
  for (int i = 0; inARow && i < 3; ++i) {
    editor.data().selectAll();
    editOnce();
  }
  for (auto _ : state) {
    if (edit == 2) {
      state.PauseTiming();
      editor.data().selectAll();
      state.ResumeTiming();
    }
    editOnce();
    if (!inARow) {
      state.PauseTiming();
      editor.data().undo();
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(engine);
}

void BM_WholeSampleEditToScreen(benchmark::State& state) { editsToScreen(state, false); }
BENCHMARK(BM_WholeSampleEditToScreen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WholeSampleEditsInARow(benchmark::State& state) { editsToScreen(state, true); }
BENCHMARK(BM_WholeSampleEditsInARow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same edits by sox, reading and writing a 10-minute 16-bit stereo WAV in the temporary folder.
void BM_SoxFileToFile(benchmark::State& state) {
  const auto edit = state.range(0);
  state.SetLabel(kEditNames[edit]);
  if (std::system("command -v sox >/dev/null 2>&1") != 0) {
    state.SkipWithError("sox is not installed");
    for (auto _ : state) {
    }
    return;
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string in = (dir / "quelbo-wave-bench-in.wav").string(),
                    out = (dir / "quelbo-wave-bench-out.wav").string();
  const std::string make = "sox -q -n -r 44100 -c 2 -b 16 '" + in + "' synth 600 sine 300 vol 0.4";
  if (!std::filesystem::exists(in) && std::system(make.c_str()) != 0) {
    state.SkipWithError("cannot write the sample");
    for (auto _ : state) {
    }
    return;
  }
  const char* effect = kSoxEffects[edit];
  const std::string command = "sox -q -V1 -D '" + in + "' '" + out + "' " + effect;
  // sox's own processor time, beside the edits' CPU column.
  const auto childSeconds = [] {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };
  const double before = childSeconds();
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("sox failed");
  state.counters["sox_cpu_ms"] = (childSeconds() - before) * 1000.0 / double(state.iterations());
  std::filesystem::remove(out);
}
BENCHMARK(BM_SoxFileToFile)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace
