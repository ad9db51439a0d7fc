// The engine's mixer playing one second of a 64-track song of 1,000 clips, in
// the blocks an audio device asks for: the time per iteration is the time one
// second of sound takes to mix on one core (10 ms would be 1% of real time).
// The same second with every master effect on shows what they add.
// Also the hand-over's cost: the song turned into the voices a scene carries
// (done on every edit).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audioengine/mixing/Mixdown.h"
#include "platform/audioengine/mixing/Mixer.h"
#include "platform/files/Files.h"
#include "BenchKit.h"

namespace ae = plat::audioengine;

namespace {

constexpr int kTracks = 64;
constexpr int kClips = 1000;
constexpr int kSounds = 8;
constexpr int64_t kBlock = 512;

struct Song {
  Song() {
    root = std::filesystem::temp_directory_path() / "quelbo-audio-mix-bench";
    std::filesystem::create_directories(root / "c" / "S");
    plat::files::setRoot(root);
    for (int k = 0; k < kSounds; ++k) {
      // A beat of a plain tone, a different pitch for each sound.
      std::vector<float> tone(18900 * 2);
      for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * float(std::sin(double(i / 2) * (0.01 + 0.005 * k)));
      benchkit::mustHave(ae::writeWave(path(k), tone), "writing the sample");
    }
    song.tracks.resize(kTracks);
    for (int i = 0; i < kClips; ++i) {
      ae::Clip c;
      c.id = i + 1;
      c.track = i % kTracks;
      c.pos = (i / kTracks) * 4.0;
      c.length = 4.0;
      c.sound.name = "tone" + std::to_string(i % kSounds);
      c.sound.file = path(i % kSounds);
      c.volume = 0.5 + 0.5 * double(i % 3) / 2.0;
      c.pan = double(i % 5) / 4.0;
      song.clips.push_back(c);
    }
  }
  ~Song() { std::filesystem::remove_all(root); }
  static std::string path(int k) { return "C:\\S\\tone" + std::to_string(k) + ".wav"; }

  std::filesystem::path root;
  ae::Song song;
  ae::SoundLibrary library;
  ae::GeneratorSet generators;
  ae::Renderer renderer{library, generators};
};

void mixOneSecond(benchmark::State& state, const ae::MasterFx& fx) {
  Song s;
  ae::MixScene scene;
  scene.fx = fx;
  scene.song = s.renderer.voices(s.song, ae::kFramesPerBeatAtBase, 1.0);
  scene.playing = true;
  scene.cue = 1;
  scene.cueFrame = 4 * 4 * int64_t(ae::kFramesPerBeatAtBase);  // bar 4: all 64 tracks sound
  ae::Player player;
  std::vector<float> block(kBlock * 2);
  for (auto _ : state) {
    for (int64_t done = 0; done < ae::kRate; done += kBlock) {
      player.render(scene, block.data(), std::min(kBlock, ae::kRate - done));
      benchmark::DoNotOptimize(block.data());
    }
    scene.cue++;  // every round mixes the same second
  }
}

void BM_MixOneSecondOf64Tracks(benchmark::State& state) { mixOneSecond(state, {}); }
BENCHMARK(BM_MixOneSecondOf64Tracks)->Unit(benchmark::kMillisecond);

void BM_MixOneSecondOf64TracksThroughEveryMasterEffect(benchmark::State& state) {
  ae::MasterFx fx;
  fx.eqOn = fx.echoOn = fx.reverbOn = fx.chorusOn = fx.compressorOn = fx.wideOn = true;
  for (std::size_t b = 0; b < fx.eq.size(); ++b) fx.eq[b] = b % 2 ? 0.7f : 0.3f;  // every band at work
  mixOneSecond(state, fx);
}
BENCHMARK(BM_MixOneSecondOf64TracksThroughEveryMasterEffect)->Unit(benchmark::kMillisecond);

void BM_SongToVoices(benchmark::State& state) {
  Song s;
  for (auto _ : state) benchmark::DoNotOptimize(s.renderer.voices(s.song, ae::kFramesPerBeatAtBase, 1.0));
}
BENCHMARK(BM_SongToVoices)->Unit(benchmark::kMicrosecond);

}  // namespace
