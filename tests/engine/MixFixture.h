#pragma once
// The mix container over a started simulated engine, in a fresh installation
// root on the fake clock: a sample catalogue the test fills, a settings
// store, and the dialog and skin-engine calls written down.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/qb_AudioProxy.h"
#include "engine/qb_Mix.h"
#include "foundation/FoundationContext.h"
#include "foundation/RecordingNeighbours.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/text/Text.h"
#include "support/program/ProgramWorld.h"

// The catalogue and the arranger rectangle, as the proxy asks for them.
class MixCatalogue : public ProxyNeighbours {
 public:
  std::vector<CatalogueSample> records;  // item i is records[i - 1]

  int32_t add(const std::string& displayName, const std::string& file) {
    CatalogueSample r;
    r.displayName = displayName;
    r.file = file;
    records.push_back(r);
    return static_cast<int32_t>(records.size());
  }
  int32_t TRACKWINDOW_I() override { return 7; }
  int32_t GetElemetWidth(int32_t) override { return 480; }
  int32_t GetElemetHeight(int32_t) override { return 280; }
  std::string GetGrafikStr() override { return "grafika\\"; }
  bool catalogueItem(std::string_view name, int32_t& item) override {
    for (std::size_t i = 0; i < records.size(); ++i)
      if (plat::text::equalsNoCase(records[i].displayName, name)) {
        item = static_cast<int32_t>(i) + 1;
        return true;
      }
    return false;
  }
  bool catalogueRecord(int32_t item, CatalogueSample& r) override {
    if (item < 1 || item > static_cast<int32_t>(records.size())) return false;
    r = records[static_cast<std::size_t>(item - 1)];
    return true;
  }
};

// The sample pool, arranger and scene organizer as the mix container meets them.
class MixSide : public MediaNeighbours {
 public:
  explicit MixSide(MixCatalogue& catalogue) : catalogue_(catalogue) {}
  MCPersistanceMaster2 store;
  bool embed = false;
  std::vector<std::string> log;

  MCPersistanceMaster2& persistence() override { return store; }
  bool saveImports() override { return embed; }
  // Finds the record of the path, or adds one named after the file.
  int32_t InsertNewSample(std::string_view path) override {
    log.push_back("InsertNewSample " + std::string(path));
    for (std::size_t i = 0; i < catalogue_.records.size(); ++i)
      if (plat::text::equalsNoCase(catalogue_.records[i].file, path)) return static_cast<int32_t>(i) + 1;
    std::string name(path.substr(path.find_last_of('\\') + 1));
    return catalogue_.add(name.substr(0, name.find('.')), std::string(path));
  }
  void ChangePool(std::string_view scene) override { log.push_back("ChangePool " + std::string(scene)); }
  std::string actualScene() override { return "SAMPLEPOOL"; }

 private:
  MixCatalogue& catalogue_;
};

class MixFixture : public ::testing::Test {
 protected:
  static constexpr const char* kProgram = "C:\\Quelbo\\Morvel4\\Program\\";

  void SetUp() override {
    for (const char* folder : {"c/Mix", "c/Samples"}) std::filesystem::create_directories(temp_.path() / folder);
    proxy_.setNeighbours(&catalogue_);
    proxy_.appState().ProgramFolder = kProgram;
    mix_.setNeighbours(&side_);
  }
  void startEngine() {
    proxy_.R_DoAudioProxyInit();
    ASSERT_TRUE(plat::audioengine::isRunning());
  }
  // From now on the engine's calls are written down, none before.
  static void recordEngineCalls() {
    plat::audioengine::recordCalls(true);
    plat::audioengine::clearRecordedCalls();
  }
  std::string read(const std::string& winPath) {
    std::string bytes;
    EXPECT_TRUE(plat::files::readAll(winPath, bytes));
    return bytes;
  }
  // A save's working file left behind, where the program keeps them or in its program folder.
  static bool leftBehind(const char* name) {
    return plat::files::fileExists(plat::files::workingName(plat::files::tempFolder() + name)) ||
           plat::files::fileExists(plat::files::tempFolder() + name) ||
           plat::files::fileExists(std::string(kProgram) + name);
  }
  // The messages the dialog scene was asked to show.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const std::string& c : dialog_.calls)
      if (c.rfind("ShowMessage ", 0) == 0) out.push_back(c.substr(12));
    return out;
  }

  testsupport::ProgramWorld world_{1000, testsupport::HeadlessWorld::Root::Empty};
  const testsupport::TempDir& temp_ = world_.root();
  FoundationContext& foundation_ = world_.services().foundation;
  RecordingNeighbours dialog_{foundation_};
  MixCatalogue catalogue_;
  MixSide side_{catalogue_};
  qb_AudioProxy& proxy_ = world_.services().proxy;
  qb_Mix& mix_ = world_.services().mix;
};
