// Saving and loading a mix of 64 tracks with 1,000 clips through the mix
// container and the simulated engine: with the song's eight user samples
// embedded and without, the first of them one second long or an hour.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "MixBenchWorld.h"
#include "engine/qb_AudioProxy.h"
#include "engine/qb_Mix.h"
#include "foundation/FoundationContext.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/media/WaveFile.h"
#include "platform/text/Text.h"

namespace {

// Each benchmark builds its own Setup, which writes the sample files, starts the engine, fills it
// with clips and stored values, and only then makes the mix. Saving is timed by writing one file
// over and over, loading by reading back a file saved once before the loop. The embed switch is
// set after Setup is built and before the first save.
constexpr int kTracks = 64;
constexpr int kClips = 1000;
constexpr int kUserSamples = 8;

class Catalogue : public benchkit::TrackWindowOfTheBench {
 public:
  // Takes the digit at index 4 as the sample number: "user3" gives item 4. "Library7" has an 'a'
  // there, which falls outside the range and is refused, as are names of four characters or fewer.
  bool catalogueItem(std::string_view name, int32_t& item) override {
    const int n = name.size() > 4 ? name[4] - '0' : -1;
    if (n < 0 || n >= kUserSamples) return false;
    item = n + 1;
    return true;
  }
  // Undoes the one-based numbering of catalogueItem: item 4 becomes "user3" and its file. The item
  // is not range-checked here.
  bool catalogueRecord(int32_t item, CatalogueSample& r) override {
    r.displayName = "user" + std::to_string(item - 1);
    r.file = "C:\\Samples\\" + r.displayName + ".wav";
    return true;
  }
};

class Side : public MediaNeighbours {
 public:
  MCPersistanceMaster2 store;
  bool embed = false;
  MCPersistanceMaster2& persistence() override { return store; }
  bool saveImports() override { return embed; }
};

// A started engine holding the song, and a mix container over it.
struct Setup : benchkit::MixBenchWorld<Catalogue, Side> {
  explicit Setup(int firstSeconds = 1) : MixBenchWorld("quelbo-mix-bench") {
    plat::media::Pcm16 pcm;
    pcm.rate = 44100;
    pcm.channels = 2;
    pcm.samples.assign(44100 * 2, 0);
    // A repeating ramp from -10000 up to 9999, so the samples are not silence: index 0 gives
    // -10000, index 1 gives -9963.
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = int16_t((i * 37) % 20000 - 10000);
    for (int i = 0; i < kUserSamples; ++i)
      made = plat::media::writeWaveFile("C:\\Samples\\user" + std::to_string(i) + ".wav", pcm) && made;
    // Replaces user0.wav with the one-second pattern repeated; 3600 seconds come to 317,520,000
    // values, about 635 MB held in memory while writing.
    if (firstSeconds > 1) {
      plat::media::Pcm16 first;
      first.rate = 44100;
      first.channels = 2;
      first.samples.resize(std::size_t(firstSeconds) * 44100 * 2);
      for (std::size_t i = 0; i < first.samples.size(); ++i) first.samples[i] = pcm.samples[i % pcm.samples.size()];
      made = plat::media::writeWaveFile("C:\\Samples\\user0.wav", first) && made;
    }
    startEngine();
    for (int i = 0; i < kClips; ++i) {
      // One clip in ten uses a user sample and names its file; the others pass an empty file name.
      const bool user = i % 10 == 0;
      const std::string name = user ? "user" + std::to_string(i % kUserSamples) : "Library" + std::to_string(i % 50);
      const std::string file = user ? "C:\\Samples\\" + name + ".wav" : "";
      // The integer division comes before the cast, so each run of 64 clips shares a position:
      // clip 130 goes to track 2 at position 8.
      proxy.R_ArrangerCreateNewClip(i % kTracks, float((i / kTracks) * 4), 4, name, file, user ? 1 : 0, i % 8, 0, 0, 0,
                                    0, -1);
    }
    for (int g = 5; g <= 7; ++g)
      for (int k = 0; k < 60; ++k)
        side.store.SetPersistantValue(g, "key" + std::to_string(k), "value " + std::to_string(k * g));
    makeMix();
  }
  // Stays false once a write fails. The write stands left of the &&, so later files are still
  // attempted.
  bool made = true;
};

void BM_SaveMix(benchmark::State& state) {
  Setup s(int(state.range(1)));
  s.side.embed = state.range(0) != 0;
  if (!s.made) {
    state.SkipWithError("the samples were not written");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(s.mix->SaveFinalMix("C:\\Mix\\bench.mix", "Author", "Title", 1));
  state.counters["bytes"] = double(plat::files::fileLength("C:\\Mix\\bench.mix"));
}
BENCHMARK(BM_SaveMix)
    ->ArgNames({"embedded", "first_seconds"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 3600})
    ->Unit(benchmark::kMillisecond);

void BM_LoadMix(benchmark::State& state) {
  Setup s(int(state.range(1)));
  s.side.embed = state.range(0) != 0;
  // When the samples failed, the save is not tried at all.
  if (!s.made || !s.mix->SaveFinalMix("C:\\Mix\\bench.mix", "Author", "Title", 1)) {
    state.SkipWithError("the mix was not saved");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(s.mix->ReadPersistenz("C:\\Mix\\bench.mix", false));
}
BENCHMARK(BM_LoadMix)
    ->ArgNames({"embedded", "first_seconds"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 3600})
    ->Unit(benchmark::kMillisecond);

}  // namespace
