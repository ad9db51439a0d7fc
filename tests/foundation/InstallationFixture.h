#pragma once
// An installation root in a temporary folder with the program folder
// C:\Quelbo\Morvel4\Program\ as the current folder; the clock is fake and the
// system facts and time are the real ones again afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/SystemFacts.h"
#include "foundation/SystemTime.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "support/TempDir.h"

class InstallationFixture : public ::testing::Test {
 protected:
  static constexpr const char* kProgramFolder = "C:\\Quelbo\\Morvel4\\Program\\";

  void SetUp() override {
    savedRoot_ = plat::files::root();
    savedFolder_ = plat::files::currentFolder();
    plat::files::setRoot(dir_.path());
    std::filesystem::create_directories(dir_.path() / "c/Quelbo/Morvel4/Program");
    plat::files::setCurrentFolder(kProgramFolder);
    plat::clock::useFakeClock(5000);
  }
  void TearDown() override {
    plat::files::setRoot(savedRoot_);
    plat::files::setCurrentFolder(savedFolder_);
    plat::clock::useRealClock();
    resetSystemFacts();
    setSystemTimeSource(nullptr);
  }

  // Host files relative to drive C ("Quelbo/Mix/a.mix").
  void write(const std::string& onDriveC, const std::string& bytes) const { dir_.write("c/" + onDriveC, bytes); }
  std::string read(const std::string& onDriveC) const { return dir_.read("c/" + onDriveC); }
  bool exists(const std::string& onDriveC) const { return std::filesystem::exists(dir_.path() / "c" / onDriveC); }
  std::filesystem::path host(const std::string& onDriveC) const { return dir_.path() / "c" / onDriveC; }

  testsupport::TempDir dir_;

 private:
  std::filesystem::path savedRoot_;
  std::string savedFolder_;
};
