#pragma once
// A sample pool of its own over an empty installation: the program folder,
// the sound library with a catalogue of the test's making, the dialog's
// notices and the engine's calls recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "app/EngineSide.h"
#include "features/samplepool/CatalogueText.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/files/Files.h"
#include "support/kit/RecordingMessages.h"
#include "support/kit/RecordingSkin.h"
#include "support/program/ProgramWorld.h"

namespace pooltest {

constexpr const char* kProgram = "C:\\Quelbo\\Morvel4\\Program\\";
constexpr const char* kLibrary = "C:\\Quelbo\\Morvel4\\QSB\\";
constexpr const char* kCatalogue = "C:\\Quelbo\\Morvel4\\QSB\\Morvel40.inf";
constexpr const char* kWebWaves = "C:\\Quelbo\\WEBWAVES\\";

// A WAV file: 16-byte format chunk, silent data of the given size, and any
// chunks before and after the data.
std::string wave(int64_t dataBytes, int channels = 2, int rate = 44100, int bits = 16, const std::string& before = "",
                 const std::string& after = "");

// The pool refreshes it asked for, as "SCENE force|quiet".
class RecordingPool : public qb_SamplePool {
 public:
  using qb_SamplePool::qb_SamplePool;
  std::vector<std::string> changes;
  void ChangePool(const std::string& scene, bool force) override {
    changes.push_back(scene + (force ? " force" : " quiet"));
  }
};

class PoolTest : public ::testing::Test {
 protected:
  PoolTest();
  ~PoolTest() override;

  allSamples& samples() { return pool.samples; }
  const SampleCatalogue& cat() { return pool.samples.catalogue; }
  void put(const std::string& path, const std::string& bytes) { ASSERT_TRUE(plat::files::writeAll(path, bytes)); }
  std::string contents(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(plat::files::readAll(path, bytes));
    return bytes;
  }
  // Writes the catalogue and reads it as the start-up does.
  void start(const std::vector<cattest::Rec>& records);
  // The record of a display name (a blank one when there is none).
  SampleRecord record(const std::string& displayName);
  std::vector<std::string> engineCalls(const std::string& entryPoint);
  // Starts the simulated engine; its calls are written down from here on.
  void startEngine();

  testsupport::ProgramWorld world{1000, testsupport::HeadlessWorld::Root::Empty, true};
  AppContext app;
  kit::RecordingSkin skin;         // the application record numbers the imports
  kit::RecordingMessages notices;  // as "TEXT|PATH"
  apptest::EngineSide engineSide;
  RecordingPool pool{app};
};

// A record of an own sample with its wave file.
cattest::Rec own(const std::string& name, const std::string& file, const std::string& number = "60001");

}  // namespace pooltest
