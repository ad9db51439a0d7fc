// The graphics block, the picture cache every start after the first reads:
// opening it and taking every picture of the demo skin, as the start does
// when it loads every scene, first with none of them drawn (most are only
// drawn when their scene shows), then with every one drawn.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/loadimage/LoadImage.h"

namespace {

namespace fs = std::filesystem;

const char* kBlockFolder = "C:\\Quelbo\\Morvel4\\Program\\Skin\\grafike";

// The demo skin's pictures, saved as a graphics block in a temporary copy.
class DemoBlock {
 public:
  DemoBlock() {
    root = fs::temp_directory_path() / ("quelbo-picture-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto skin = fs::path(QUELBO_BINARY_DIR) / "demo-root" / "c" / "Quelbo" / "Morvel4" / "Program" / "Skin";
    const auto target = root / "c" / "Quelbo" / "Morvel4" / "Program" / "Skin";
    fs::create_directories(target);
    std::error_code ec;
    fs::copy(skin, target, fs::copy_options::recursive, ec);
    plat::files::setRoot(root);
    for (const auto& e : fs::recursive_directory_iterator(target, ec)) {
      const auto ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".bmp" || ext == ".jpg" || ext == ".png"))
        paths.push_back(plat::files::toWindows(e.path()));
    }
    plat::loadimage::ImageLibrary writer;
    for (const auto& p : paths) take(writer, p);
    ok = !paths.empty() && writer.Save_Information(kBlockFolder, "data");
  }
  ~DemoBlock() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  static int32_t take(plat::loadimage::ImageLibrary& library, const std::string& path) {
    int32_t width, height, pitch, data, memdc;
    return library.LoadRGBBitmap(path, width, height, pitch, data, memdc);
  }

  fs::path root;
  std::vector<std::string> paths;
  bool ok = false;
};

void openAndTakeEveryPicture(benchmark::State& state, bool drawEvery) {
  DemoBlock demo;
  if (!demo.ok) return state.SkipWithError("no demo pictures: build the demo_root target");
  for (auto _ : state) {
    plat::loadimage::ImageLibrary library;
    if (!library.Load_Information(kBlockFolder, "data")) return state.SkipWithError("the block did not load");
    for (const auto& p : demo.paths) {
      const int32_t picture = DemoBlock::take(library, p);
      if (drawEvery) benchmark::DoNotOptimize(library.surfaceOf(picture)->row(0)[0]);
    }
    if (library.fileLoads() != 0) return state.SkipWithError("pictures came from their files");
  }
  state.counters["pictures"] = double(demo.paths.size());
}

void BM_OpenGraphicsBlockDrawingNone(benchmark::State& state) { openAndTakeEveryPicture(state, false); }
BENCHMARK(BM_OpenGraphicsBlockDrawingNone)->Unit(benchmark::kMillisecond);

void BM_OpenGraphicsBlockDrawingAll(benchmark::State& state) { openAndTakeEveryPicture(state, true); }
BENCHMARK(BM_OpenGraphicsBlockDrawingAll)->Unit(benchmark::kMillisecond);

}  // namespace
