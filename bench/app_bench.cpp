// The whole program on a copy of the demo installation, headless on the fake
// clock: one idle pass of the main loop with every scene loaded (the pass's
// own pause moves the fake clock, so the time is the pass's work), and the
// start-up up to the main scene shown, reading the skin from its record
// caches as every ordinary start does; and an import of a folder of many
// small sounds dropped on the pool, new or taken in again, which should cost
// the same per file however many there are.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/UniMatrix.h"
#include "engine/qb_AudioProxy.h"
#include "features/samplepool/qb_SamplePool.h"
#include "foundation/SystemFacts.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/gui/HeadlessBackend.h"
#include "skin/engine/MCAppMaster2.h"
#include "support/WaveFiles.h"

namespace {

const char* kProgramFolder = "C:\\Quelbo\\Morvel4\\Program\\";

class DemoProgram {
 public:
  DemoProgram() {
    root_ = std::filesystem::temp_directory_path() / ("quelbo-app-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    const auto demo = std::filesystem::path(QUELBO_BINARY_DIR) / "demo-root" / "c" / "Quelbo" / "Morvel4" / "Program";
    const auto target = root_ / "c" / "Quelbo" / "Morvel4" / "Program";
    std::filesystem::create_directories(target);
    std::error_code ec;
    std::filesystem::copy(demo, target, std::filesystem::copy_options::recursive, ec);
    ok = !ec && std::filesystem::exists(target / "Quelbo_AM.ini");
    plat::clock::useFakeClock(100000);
    plat::gui::initWith(std::make_unique<plat::gui::HeadlessBackend>(plat::Size{1024, 768}));
    plat::files::setRoot(root_);
    plat::files::setCurrentFolder(kProgramFolder);
  }
  ~DemoProgram() {
    program.reset();
    plat::gui::shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Starts the program up to its main loop with the main scene shown.
  bool start() {
    program.reset();
    plat::audioengine::resetForTests();
    UniMatrix::Hooks hooks;
    hooks.endProcess = [](int32_t) {};
    program = std::make_unique<UniMatrix>(std::move(hooks));
    SystemFacts& facts = program->services().foundation.facts;
    facts.executableFolder = [] { return std::string(kProgramFolder); };
    facts.otherInstanceRunning = [] { return false; };
    if (!program->StartUp()) return false;
    if (program->organizer().actualScene() != "MAIN" || !mainShown()) program->organizer().SzenenUmschalten("MAIN");
    return true;
  }
  bool mainShown() {
    MCAppMaster2* m = program->appMaster();
    SceneWindow* w = m != nullptr ? m->sceneWindow(m->GetSceneIndex("MAIN")) : nullptr;
    return w != nullptr && w->Visible();
  }

  std::unique_ptr<UniMatrix> program;
  bool ok = false;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

void BM_IdleMainLoopPass(benchmark::State& state) {
  DemoProgram demo;
  if (!demo.ok) return state.SkipWithError("no demo installation: build the demo_root target");
  if (!demo.start()) return state.SkipWithError("the program did not start");
  demo.program->InitLoopState();
  for (int i = 0; i < 20; ++i) demo.program->LoopPass();  // the first pass's mix load, settled views
  for (auto _ : state) benchmark::DoNotOptimize(demo.program->LoopPass());
}
BENCHMARK(BM_IdleMainLoopPass)->Unit(benchmark::kMicrosecond);

void BM_StartUpToTheMainSceneFromTheRecordCaches(benchmark::State& state) {
  DemoProgram demo;
  if (!demo.ok) return state.SkipWithError("no demo installation: build the demo_root target");
  if (!demo.start()) return state.SkipWithError("the program did not start");  // writes the record caches
  for (auto _ : state) {
    state.PauseTiming();
    demo.program.reset();
    state.ResumeTiming();
    if (!demo.start() || !demo.mainShown()) return state.SkipWithError("the main scene was not shown");
  }
}
BENCHMARK(BM_StartUpToTheMainSceneFromTheRecordCaches)->Unit(benchmark::kMillisecond)->Iterations(10);

// A folder of `count` short stereo sounds in the program's form, as the text
// of a drop of them all.
std::string folderDropped(const DemoProgram& demo, int64_t count) {
  namespace wave = testsupport::wave;
  const std::string bytes = wave::riff(wave::fmt(1, 2, 44100, 16) + wave::chunk("data", wave::sine16(2000, 2)));
  const std::filesystem::path folder = demo.root() / "c" / "Users" / "Many sounds";
  std::filesystem::create_directories(folder);
  std::string dropped;
  for (int64_t i = 0; i < count; ++i) {
    const std::string name = "hit " + std::to_string(i) + ".wav";
    std::ofstream(folder / name, std::ios::binary) << bytes;
    dropped += "C:\\Users\\Many sounds\\" + name + " ";
  }
  return dropped;
}

// The state's range: files in the folder. Every round starts the program
// afresh on the same files; with `again` they are dropped once before the
// timed drop, which then takes each back as a sample already in the pool.
void importAFolder(benchmark::State& state, bool again) {
  DemoProgram demo;
  if (!demo.ok) return state.SkipWithError("no demo installation: build the demo_root target");
  const std::string dropped = folderDropped(demo, state.range(0));
  const std::filesystem::path catalogue = demo.root() / "c" / "Quelbo" / "Morvel4" / "QSB" / "Morvel40.inf";
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    std::filesystem::remove(catalogue, ec);  // what the last round wrote
    if (!demo.start()) return state.SkipWithError("the program did not start");
    allSamples& samples = demo.program->features().find<qb_SamplePool>()->samples;
    if (again) samples.ImportDroppedFiles(dropped);
    const int32_t before = samples.catalogue.count();
    state.ResumeTiming();
    samples.ImportDroppedFiles(dropped);
    state.PauseTiming();
    if (samples.catalogue.count() - before != state.range(0)) return state.SkipWithError("not every file was taken");
    demo.program.reset();
    state.ResumeTiming();
  }
}
void BM_ImportAFolderDroppedOnThePool(benchmark::State& state) { importAFolder(state, false); }
BENCHMARK(BM_ImportAFolderDroppedOnThePool)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(2);
void BM_ImportAFolderAgain(benchmark::State& state) { importAFolder(state, true); }
BENCHMARK(BM_ImportAFolderAgain)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
