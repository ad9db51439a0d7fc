// The wave editor's waveform redraw for a 10-minute stereo sample at 44.1 kHz,
// across a full-width editor (1000 pixels) and a full screen (1920): the
// whole sample, a close zoom, and one redraw after an edit of the whole
// sample (which renews the min/max summary).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/waveeditor/WaveData.h"
#include "platform/waveeditor/WaveDraw.h"

namespace {

using plat::waveeditor::WaveData;

const WaveData& tenMinutes() {
  static const WaveData wave = [] {
    constexpr int64_t kFrames = int64_t(44100) * 600;
    plat::waveeditor::Frames f(std::size_t(kFrames) * 2);
    for (int64_t i = 0; i < kFrames; ++i) {
      const auto v = int16_t(12000.0 * std::sin(double(i) * 0.0313) * std::sin(double(i) * 0.00001));
      f[std::size_t(i) * 2] = v;
      f[std::size_t(i) * 2 + 1] = int16_t(-v);
    }
    WaveData w;
    w.assign(std::move(f), 44100);
    return w;
  }();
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
  WaveData wave = tenMinutes();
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

}  // namespace
