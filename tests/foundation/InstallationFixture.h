#pragma once
// An installation root of its own in a temporary folder with the program
// folder C:\Quelbo\Morvel4\Program\ as the current folder, a fresh headless
// window system and the fake clock (the shared headless world); everything
// is as before once the test is over.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/SystemFacts.h"
#include "foundation/SystemTime.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "support/world/HeadlessWorld.h"

class InstallationFixture : public ::testing::Test {
 protected:
  static constexpr const char* kProgramFolder = testsupport::HeadlessWorld::kProgramFolder;

  void SetUp() override { world_.emplace(5000, testsupport::HeadlessWorld::Root::Empty); }
  void TearDown() override { world_.reset(); }

  // Host files relative to drive C ("Quelbo/Mix/a.mix").
  void write(const std::string& onDriveC, const std::string& bytes) const { dir().write("c/" + onDriveC, bytes); }
  std::string read(const std::string& onDriveC) const { return dir().read("c/" + onDriveC); }
  bool exists(const std::string& onDriveC) const { return std::filesystem::exists(dir().path() / "c" / onDriveC); }
  std::filesystem::path host(const std::string& onDriveC) const { return dir().path() / "c" / onDriveC; }
  const testsupport::TempDir& dir() const { return world_->root(); }

 private:
  std::optional<testsupport::HeadlessWorld> world_;
};
