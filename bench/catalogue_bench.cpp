// Loading and saving a sample catalogue of 10,000 to 1,000,000 records: the
// start-up's read of the file with its names, counters and sorted stacks, and
// the write back through the temporary file. The time a record
// (per_record, in seconds) stays flat when the load is linear.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <string>

#include "control/AppContext.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/files/Files.h"
#include "BenchKit.h"

namespace {

constexpr const char* kLibrary = "C:\\QSB\\";
constexpr const char* kCatalogue = "C:\\QSB\\Morvel40.inf";

std::string quoted(const std::string& t) { return "\"" + t + "\"\r\n"; }

// Library samples in every sample group with keys and loops, every tenth an own file.
std::string catalogueBytes(int records) {
  std::string out;
  for (const char* item : {"\"Catalogue\"", "\"4.0\"", "Library", "\"\"", "\"1\"", "\"2003\"", "\"C:\\QSB\\\"",
                           "\"C:\\QSB\\Drums3.qsb\"", "\"\"", "\"\"", "\"\"", "\"\"", "[SAMPLES]"})
    out += std::string(item) + "\r\n";
  const char keys[] = "CDEFGAB";
  for (int i = 0; i < records; ++i) {
    const bool own = i % 10 == 9;
    const std::string name = "Sample " + std::to_string(int64_t(i) * 7919 % records);
    out += std::to_string(own ? 90000 + i : 21500 + i % 15000) + "\r\n";
    out += own ? "99\r\n" : "1\r\n";
    out += quoted(name + "$" + keys[i % 7] + (i % 5 == 0 ? "(L)" : ""));
    out += std::to_string(i % 500000 * 4000) + "\r\n" + "4000\r\n";  // within a block start's 32 bits
    out += quoted(name) + quoted(i % 3 == 0 ? " Loop" : "");
    out += std::to_string(1 + i % 8) + "\r\n" + std::to_string(1 + i % 21) + "\r\n";
    out += quoted(own ? "C:\\QSB\\own.wav" : "") + "0\r\n" + quoted("");
  }
  return out;
}

// The installation with a catalogue of `records` records, made when the count changes.
struct Setup {
  Setup() {
    root = std::filesystem::temp_directory_path() / "quelbo-catalogue-bench";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "c" / "QSB");
    plat::files::setRoot(root);
    benchkit::mustHave(plat::files::writeAll("C:\\QSB\\own.wav", "RIFF"), "writing the sample");
  }
  ~Setup() { std::filesystem::remove_all(root); }
  void catalogue(int n) {
    if (n == records) return;
    benchkit::mustHave(plat::files::writeAll(kCatalogue, catalogueBytes(n)), "writing the catalogue");
    records = n;
  }
  std::filesystem::path root;
  int records = 0;
};

Setup& setup(int records) {
  static Setup s;
  s.catalogue(records);
  return s;
}

void perRecord(benchmark::State& state) {
  state.counters["per_record"] = benchmark::Counter(
      double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct Pool {
  Pool() { app.state.SoundLibraryFolder = kLibrary; }
  AppContext app;
  qb_SamplePool pool{app};
};

void load(benchmark::State& state, bool fresh) {
  setup(int(state.range(0)));
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      malloc_trim(0);
      state.ResumeTiming();
    }
    Pool p;
    p.pool.samples.InitSampleDatabase();
    benchmark::DoNotOptimize(p.pool.samples.catalogue.count());
  }
  perRecord(state);
}

// Loads one after another: a short catalogue's later loads reuse the memory
// the earlier ones gave back, while a long one's single load is made in
// memory the system has to clear first.
void BM_LoadCatalogue(benchmark::State& state) { load(state, false); }
// Each load in memory handed back to the system before, as at start-up.
void BM_LoadCatalogueFresh(benchmark::State& state) { load(state, true); }
void loadSizes(benchmark::internal::Benchmark* b) {
  for (const int records : {10000, 30000, 100000, 300000, 1000000}) b->Arg(records);
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LoadCatalogue)->Apply(loadSizes);
BENCHMARK(BM_LoadCatalogueFresh)->Apply(loadSizes);

void BM_SaveCatalogue(benchmark::State& state) {
  setup(int(state.range(0)));
  Pool p;
  p.pool.samples.InitSampleDatabase();
  for (auto _ : state) benchmark::DoNotOptimize(p.pool.samples.SaveSampleDatabase());
  perRecord(state);
}
BENCHMARK(BM_SaveCatalogue)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

// What the pool does after one sample was added to a long catalogue, without
// showing a category: the new record goes in, the three stacks are sorted
// and the catalogue is written back.
void BM_SortAfterOneNewSample(benchmark::State& state) {
  setup(int(state.range(0)));
  Pool p;
  p.pool.samples.InitSampleDatabase();
  SampleCatalogue& c = p.pool.samples.catalogue;
  int added = 0;
  for (auto _ : state) {
    SampleRecord r;
    r.number = 900000 + added;
    r.taggedName = r.name = "New " + std::to_string(added++);
    r.group = 99;
    r.file = "C:\\QSB\\own.wav";
    const int32_t item = c.append(std::move(r));
    c.putInStacks(item, c.sampleTable[static_cast<std::size_t>(item)]);
    c.sortStacks();
  }
  perRecord(state);
}
BENCHMARK(BM_SortAfterOneNewSample)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One sound taken into the pool as a drop or a recording takes it: the file
// measured, the record stored, the stacks sorted and the catalogue written
// back (no category shown). Each round takes in a file of its own.
void BM_TakeInOneSound(benchmark::State& state) {
  Setup& installation = setup(int(state.range(0)));
  Pool p;
  p.pool.samples.InitSampleDatabase();
  // Half a second of silence, 16-bit stereo 44.1 kHz.
  const uint32_t bytes = 22050 * 4;
  std::string wave = "RIFF";
  const auto le32 = [&wave](uint32_t v) {
    for (int b = 0; b < 4; ++b) wave += char(v >> (8 * b) & 0xFF);
  };
  le32(bytes + 36);
  wave += "WAVEfmt ";
  le32(16);
  wave += std::string("\x01\x00\x02\x00", 4);
  le32(44100);
  le32(176400);
  wave += std::string("\x04\x00\x10\x00", 4);
  wave += "data";
  le32(bytes);
  wave += std::string(bytes, '\0');
  int taken = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = "C:\\QSB\\Neuer Klang " + std::to_string(taken++) + ".wav";
    benchkit::mustHave(plat::files::writeAll(path, wave), "writing the sample");
    state.ResumeTiming();
    benchmark::DoNotOptimize(p.pool.samples.InsertNewSample(path, true, "", 0));
  }
  if (p.pool.samples.catalogue.count() != int(state.range(0)) + taken) state.SkipWithError("a sound was not taken in");
  installation.records = 0;  // the catalogue on disk grew: written anew when next asked for
}
BENCHMARK(BM_TakeInOneSound)->Arg(30000)->Arg(1000000)->Iterations(8)->Unit(benchmark::kMillisecond);
