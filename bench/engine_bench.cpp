// One advance of the simulated engine with a 64-track song of 1,000 clips:
// while it plays the playhead moves, the output mixes those 10 ms on the clock
// (the meters' levels), events are raised; while it stands (an idle program's
// every tick) next to nothing should happen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "BenchKit.h"

namespace ae = plat::audioengine;

namespace {

std::string tone() {
  // A one-beat 16-bit mono WAV with a plain sound in it.
  std::vector<int16_t> s(18900);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = int16_t((i * 37) % 20000 - 10000);
  std::string out = "RIFF";
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
  };
  put32(36 + uint32_t(s.size() * 2));
  out += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(1);
  put32(44100);
  put32(88200);
  put16(2);
  put16(16);
  out += "data";
  put32(uint32_t(s.size() * 2));
  for (int16_t v : s) put16(uint16_t(v));
  return out;
}

// The song with the engine started, playing or not.
void advanceSong(benchmark::State& state, bool playing) {
  const auto root = std::filesystem::temp_directory_path() / "quelbo-engine-bench";
  std::filesystem::create_directories(root / "c" / "S");
  plat::files::setRoot(root);
  benchkit::mustHave(plat::files::writeAll("C:\\S\\tone.wav", tone()), "writing the sample");
  plat::clock::useFakeClock(0);
  ae::resetForTests();
  std::vector<char> modules(std::begin("C:\\P\\Modules"), std::end("C:\\P\\Modules"));
  std::vector<char> layout(std::begin("ArrangerConstants\\ArrangerConstants_a.txt"),
                           std::end("ArrangerConstants\\ArrangerConstants_a.txt"));
  std::vector<char> empty(1, '\0');
  ae::DoAudioProxyInit(modules.data(), layout.data(), empty.data(), 0, 0, 800, 400, 140.0 / 60.0, 48, 1, 1, 1);
  std::vector<char> name(std::begin("tone"), std::end("tone"));
  std::vector<char> file(std::begin("C:\\S\\tone.wav"), std::end("C:\\S\\tone.wav"));
  for (int i = 0; i < 1000; ++i)
    ae::ArrangerCreateNewClip(i % 64, float((i / 64) * 4), 4.0, name.data(), file.data(), 1, i % 8, 0, 0, 0, 0, -1);
  if (playing) {
    ae::MainPlay(1);
    ae::AudioMainLoop(1, -1, -1);
  }
  uint32_t now = 0;
  ae::advance(now);
  for (auto _ : state) {
    now += 10;
    ae::advance(now);
  }
  ae::resetForTests();
  plat::clock::useRealClock();
  std::filesystem::remove_all(root);
}

void BM_AdvancePlayingSong(benchmark::State& state) { advanceSong(state, true); }
BENCHMARK(BM_AdvancePlayingSong);

void BM_AdvanceStoppedSong(benchmark::State& state) { advanceSong(state, false); }
BENCHMARK(BM_AdvanceStoppedSong);

}  // namespace
