// Opening a mix that carries its samples inside, 5 GiB of them (a long
// sample no clip uses any more, a hole of the file so that the disk holds
// next to nothing of it, unless QUELBO_BENCH_GIB says another size), with
// the two user samples its song plays, whose own files are gone: intact, and
// with its list of samples damaged as files come damaged (its section
// length one byte off, its length cut to 32 bits, its count lying). Each
// opening (qb_Mix::ReadPersistenz, the samples taken out into MIXWAVES) is
// timed as wall and processor time; `peak_mb` is the resident memory's peak
// during it, `samples_taken_out` of the two. The goal: a damaged list costs
// what an intact one does, and gives both samples.
// One opening each: a damaged list read whole before takes minutes; run it
// again for more rounds. From the build folder of a release build:
//   build-bench/damaged_mix_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchKit.h"
#include "MixBenchWorld.h"
#include "engine/MixFile.h"
#include "engine/qb_AudioProxy.h"
#include "engine/qb_Mix.h"
#include "foundation/FoundationContext.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/files/Files.h"
#include "platform/media/WaveFile.h"

namespace {

namespace files = plat::files;

std::string le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
  return s;
}
uint32_t le32At(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(b[at + std::size_t(i)])) << (8 * i);
  return v;
}

class Catalogue : public benchkit::TrackWindowOfTheBench {
 public:
  bool catalogueItem(std::string_view name, int32_t& item) override {
    item = name == "Low" ? 1 : name == "Kick" ? 2 : 0;
    return item != 0;
  }
  bool catalogueRecord(int32_t item, CatalogueSample& r) override {
    if (item < 1 || item > 2) return false;
    r.displayName = item == 1 ? "Low" : "Kick";
    r.file = item == 1 ? "C:\\Samples\\low.wav" : "C:\\Samples\\kick.wav";
    return true;
  }
};

class Side : public MediaNeighbours {
 public:
  MCPersistanceMaster2 store;
  MCPersistanceMaster2& persistence() override { return store; }
  bool saveImports() override { return true; }
  int32_t InsertNewSample(std::string_view) override { return 1; }
};

enum Damage { kIntact, kLengthOneByteOff, kLengthCutTo32Bits, kLyingCount };

// The engine, a song of two user samples saved with them inside, and a big
// mix made of it with the damage asked for.
struct Setup : benchkit::MixBenchWorld<Catalogue, Side> {
  explicit Setup(Damage damage) : MixBenchWorld("quelbo-damaged-mix-bench") {
    for (const auto& [file, channels] :
         {std::pair<const char*, int>{"C:\\Samples\\low.wav", 1}, {"C:\\Samples\\kick.wav", 2}}) {
      plat::media::Pcm16 pcm;
      pcm.rate = 44100;
      pcm.channels = channels;
      pcm.samples.resize(std::size_t(44100 * channels));
      for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = int16_t((i * 37) % 20000 - 10000);
      if (!plat::media::writeWaveFile(file, pcm)) return;
    }
    startEngine();
    proxy.R_ArrangerCreateNewClip(0, 0.0f, 4, "Low", "C:\\Samples\\low.wav", 1, 3, 0, 0, 0, 0, -1);
    proxy.R_ArrangerCreateNewClip(1, 0.0f, 4, "Kick", "C:\\Samples\\kick.wav", 1, 3, 0, 0, 0, 0, -1);
    makeMix();
    if (!mix->SaveFinalMix("C:\\Mix\\small.mix", "Author", "Title", 1)) return;
    if (!files::deleteFile("C:\\Samples\\low.wav") || !files::deleteFile("C:\\Samples\\kick.wav")) return;
    std::string small;
    if (!files::readAll("C:\\Mix\\small.mix", small)) return;
    mixfile::Parts parts;
    if (!mixfile::parse(small, parts)) return;
    // The section: behind the engine's data, its length before the trailer's last eight bytes.
    const std::string& engine = parts.engine;
    const std::size_t sectionAt = engine.size() - 12 - le32At(engine, engine.size() - 12);
    std::string front = engine.substr(0, engine.size() - 12);
    const char* env = std::getenv("QUELBO_BENCH_GIB");
    const uint64_t fillerBytes = uint64_t(env != nullptr ? std::max(1, std::atoi(env)) : 5) << 30;
    const uint64_t fillerFrames = fillerBytes / 4;
    const std::string fillerFile = "C:\\Samples\\long.wav";
    front.replace(sectionAt + 8, 4, le32(damage == kLyingCount ? 1000 : 3));
    front += le32(4) + "Long" + le32(uint32_t(fillerFile.size())) + fillerFile + std::string(16, '\1') + le32(44100) +
             le32(2) + le32(uint32_t(fillerFrames));
    const uint64_t section = front.size() - sectionAt + fillerFrames * 4;
    std::string trailer;
    if (damage == kLengthCutTo32Bits || section <= UINT32_MAX) {
      trailer = le32(uint32_t(section + (damage == kLengthOneByteOff ? 1 : 0))) + "QBWAVEND";
    } else {
      trailer = le32(uint32_t(section + (damage == kLengthOneByteOff ? 1 : 0))) +
                le32(uint32_t((section + (damage == kLengthOneByteOff ? 1 : 0)) >> 32)) + "QBWAVE64";
    }
    std::ofstream out(files::toHost("C:\\Mix\\big.mix"), std::ios::binary | std::ios::trunc);
    out << mixfile::head(parts, std::size_t(front.size() + fillerFrames * 4 + trailer.size())) << front;
    out.seekp(std::streamoff(fillerFrames * 4), std::ios::cur);
    out << trailer;
    made = bool(out);
  }
  bool made = false;
};

double processorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_OpenDamagedMix(benchmark::State& state) {
  Setup s(Damage(state.range(0)));
  if (!s.made) {
    state.SkipWithError("the mix was not made");
    return;
  }
  double peak = 0.0, cpu = 0.0, takenOut = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(s.root / "c" / "Quelbo" / "MIXWAVES");
    benchkit::resetPeak();
    const double before = processorSeconds();
    state.ResumeTiming();
    benchmark::DoNotOptimize(s.mix->ReadPersistenz("C:\\Mix\\big.mix", false));
    state.PauseTiming();
    cpu += processorSeconds() - before;
    peak = std::max(peak, double(benchkit::statusKib("VmHWM:")) / 1024.0);
    takenOut = double(files::fileExists("C:\\Quelbo\\MIXWAVES\\low.wav")) +
               double(files::fileExists("C:\\Quelbo\\MIXWAVES\\kick.wav"));
    state.ResumeTiming();
  }
  state.counters["peak_mb"] = peak;
  state.counters["cpu_s"] = cpu / double(state.iterations());
  state.counters["samples_taken_out"] = takenOut;
}
BENCHMARK(BM_OpenDamagedMix)
    ->ArgName("intact0_oneByteOff1_cutTo32Bits2_lyingCount3")
    ->Arg(kIntact)
    ->Arg(kLengthOneByteOff)
    ->Arg(kLengthCutTo32Bits)
    ->Arg(kLyingCount)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
