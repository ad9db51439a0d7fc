#pragma once
// What the mix benchmarks share: a fresh root in the temporary folder with
// the program, mix and sample folders, the simulated engine started over
// their catalogue, and a mix container over it with their side. The world
// and its files go when it does.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/qb_AudioProxy.h"
#include "engine/qb_Mix.h"
#include "foundation/FoundationContext.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/files/Files.h"

namespace benchkit {

// The track window a mix benchmark's engine asks about; each bench's
// catalogue adds the samples it knows.
class TrackWindowOfTheBench : public ProxyNeighbours {
 public:
  int32_t TRACKWINDOW_I() override { return 7; }
  int32_t GetElemetWidth(int32_t) override { return 800; }
  int32_t GetElemetHeight(int32_t) override { return 400; }
  std::string GetGrafikStr() override { return "grafika\\"; }
};

template <class Catalogue, class Side>
struct MixBenchWorld {
  explicit MixBenchWorld(const char* folder) : root(std::filesystem::temp_directory_path() / folder) {
    std::filesystem::remove_all(root);
    for (const char* f : {"c/Quelbo/Morvel4/Program", "c/Mix", "c/Samples"})
      std::filesystem::create_directories(root / f);
    plat::files::setRoot(root);
    plat::audioengine::resetForTests();
  }
  ~MixBenchWorld() {
    mix.reset();
    plat::audioengine::resetForTests();
    std::filesystem::remove_all(root);
  }
  MixBenchWorld(const MixBenchWorld&) = delete;
  MixBenchWorld& operator=(const MixBenchWorld&) = delete;

  // The engine started; call once the sample files the song names are written.
  void startEngine() {
    proxy.setNeighbours(&catalogue);
    proxy.appState().ProgramFolder = "C:\\Quelbo\\Morvel4\\Program\\";
    proxy.R_DoAudioProxyInit();
  }
  // The mix container, once the song is in the engine.
  void makeMix() {
    mix = std::make_unique<qb_Mix>(proxy, foundation);
    mix->setNeighbours(&side);
  }

  std::filesystem::path root;
  FoundationContext foundation;
  Catalogue catalogue;
  Side side;
  qb_AudioProxy proxy{foundation};
  std::unique_ptr<qb_Mix> mix;
};

}  // namespace benchkit
