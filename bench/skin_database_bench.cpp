// Opening the demo skin database: from its XML files (the parse alone, not
// the rewriting of the record caches that follows it), from the record
// caches, the path of every ordinary start, and, as the floor the caches are
// held to, merely reading the caches' bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/files/Files.h"
#include "skin/database/DataBaseMaster.h"
#include <unistd.h>

namespace {

const char* kAppFolder = "C:\\Quelbo\\Morvel4\\Program\\";

// A copy of the demo installation's program folder in a temporary root.
class DemoCopy {
 public:
  DemoCopy() {
    root = std::filesystem::temp_directory_path() / ("quelbo-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const auto demo = std::filesystem::path(QUELBO_BINARY_DIR) / "demo-root" / "c" / "Quelbo" / "Morvel4" / "Program";
    const auto target = root / "c" / "Quelbo" / "Morvel4" / "Program";
    std::filesystem::create_directories(target);
    std::error_code ec;
    std::filesystem::copy(demo, target, std::filesystem::copy_options::recursive, ec);
    ok = !ec && std::filesystem::exists(target / "Quelbo_AM.ini");
    plat::files::setRoot(root);
    plat::files::setCurrentFolder(kAppFolder);
  }
  bool open(skin::RecordSource expected, bool rewriteCaches = true) {
    MCDataBaseMaster master;
    master.SetScreenState(&screen);
    master.setRewriteCaches(rewriteCaches);
    bool useOnlyRaw = false;
    const bool opened = master.ReadDataBase(kAppFolder, "Quelbo_AM.ini", false, 0, useOnlyRaw) != "dbError";
    benchmark::DoNotOptimize(master.GetButtonNumber());
    return opened && master.elementSource() == expected;
  }
  // An XML database file newer than its caches: the next open parses the XML.
  bool makeCachesStale() {
    plat::files::FileTimes t;
    plat::files::getFileTimes(xmlFile(), t);
    t.lastWrite += 2 * 10'000'000LL;
    return plat::files::setFileTimes(xmlFile(), t);
  }
  std::string xmlFile() const { return std::string(kAppFolder) + "Skin\\Quelbo1024.xml"; }

  ~DemoCopy() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  std::filesystem::path root;
  skin::ScreenState screen;
  bool ok = false;
};

void BM_OpenSkinFromXml(benchmark::State& state) {
  DemoCopy demo;
  if (!demo.ok) return state.SkipWithError("no demo installation: build the demo_root target");
  for (auto _ : state) {
    state.PauseTiming();
    if (!demo.makeCachesStale()) return state.SkipWithError("the XML file's time could not be set");
    state.ResumeTiming();
    if (!demo.open(skin::RecordSource::Xml, false)) return state.SkipWithError("the demo skin did not parse");
  }
}
BENCHMARK(BM_OpenSkinFromXml)->Unit(benchmark::kMillisecond);

void BM_OpenSkinFromCaches(benchmark::State& state) {
  DemoCopy demo;
  if (!demo.ok) return state.SkipWithError("no demo installation: build the demo_root target");
  if (!demo.open(skin::RecordSource::Xml)) return state.SkipWithError("the demo skin did not parse");
  for (auto _ : state)
    if (!demo.open(skin::RecordSource::Cache)) return state.SkipWithError("the caches were not used");
}
BENCHMARK(BM_OpenSkinFromCaches)->Unit(benchmark::kMillisecond);

void BM_ReadCacheBytes(benchmark::State& state) {
  DemoCopy demo;
  if (!demo.ok) return state.SkipWithError("no demo installation: build the demo_root target");
  if (!demo.open(skin::RecordSource::Xml)) return state.SkipWithError("the demo skin did not parse");
  // The host names looked up once: what is timed is the reading alone.
  const std::filesystem::path caches[] = {
      plat::files::toHost(std::string(kAppFolder) + "Skin\\Quelbo1024.raw"),
      plat::files::toHost(std::string(kAppFolder) + "Skin\\Quelbo1024_elements.raw")};
  for (const auto& c : caches)
    if (!std::filesystem::is_regular_file(c)) return state.SkipWithError("the caches were not written");
  for (auto _ : state) {
    for (const auto& c : caches) {
      std::ifstream in(c, std::ios::binary | std::ios::ate);
      std::string bytes(std::size_t(in.tellg()), '\0');
      in.seekg(0);
      in.read(bytes.data(), std::streamsize(bytes.size()));
      benchmark::DoNotOptimize(bytes.data());
    }
  }
}
BENCHMARK(BM_ReadCacheBytes)->Unit(benchmark::kMillisecond);

}  // namespace
