// The sample editor's effect chain over a 60-second stereo sample, as the
// engine runs it when the edited sample is played or saved: the delay and
// filter effects alone, the time stretch and tune alone, and everything on.
// The time per iteration is the wait before the sample sounds or is written.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audioengine/mixing/EditorEffects.h"
#include "platform/audioengine/song/Sound.h"

namespace ae = plat::audioengine;

namespace {

const std::vector<float>& minute() {
  static const std::vector<float> s = [] {
    std::vector<float> out(std::size_t(ae::kRate) * 60 * 2);
    for (std::size_t i = 0; i < out.size() / 2; ++i) {
      const double t = double(i) / ae::kRate;
      out[i * 2] = float(0.3 * std::sin(2 * 3.14159265 * 220 * t) + 0.1 * std::sin(2 * 3.14159265 * 3300 * t));
      out[i * 2 + 1] = out[i * 2] * 0.8f;
    }
    return out;
  }();
  return s;
}

ae::EditorFx filtersAndDelays() {
  ae::EditorFx fx;
  fx.eqOn = true;
  for (std::size_t b = 0; b < fx.eq.size(); b += 2) fx.eq[b] = 0.7f;
  fx.sweepOn = true;
  fx.sweepCutOff = 0.2, fx.sweepDirection = 0.9, fx.sweepTime = 0.5, fx.sweepResonance = 0.4;
  fx.overdriveOn = fx.delays.chorusOn = fx.delays.echoOn = fx.delays.reverbOn = true;
  return fx;
}

ae::EditorFx timeAndTune() {
  ae::EditorFx fx;
  fx.timeTuneOn = true;
  fx.originalRate = 140, fx.newRate = 100, fx.tune = 3;
  return fx;
}

void run(benchmark::State& state, const ae::EditorFx& fx) {
  const std::vector<float>& in = minute();
  for (auto _ : state) benchmark::DoNotOptimize(ae::applyEditorEffects(fx, in, nullptr));
}

void BM_EditorFiltersAndDelays(benchmark::State& state) { run(state, filtersAndDelays()); }
void BM_EditorTimeAndTune(benchmark::State& state) { run(state, timeAndTune()); }
void BM_EditorEverything(benchmark::State& state) {
  ae::EditorFx fx = filtersAndDelays();
  const ae::EditorFx t = timeAndTune();
  fx.timeTuneOn = true, fx.originalRate = t.originalRate, fx.newRate = t.newRate, fx.tune = t.tune;
  fx.harmonizerOn = true, fx.voices = {7, 12};
  run(state, fx);
}

}  // namespace

BENCHMARK(BM_EditorFiltersAndDelays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorTimeAndTune)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorEverything)->Unit(benchmark::kMillisecond);
