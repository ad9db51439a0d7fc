/*
 * Compares the free megabytes reported for a drive path with the host's own figure for the
 * temporary folder behind it, and expects 0 for a drive letter that has no folder there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/Files.h"
#include "platform/toollib/ToolLib.h"
#include "support/TempDir.h"

namespace {

TEST(DiskFreeSpace, MegabytesOfTheFoldersDriveAndZeroWithoutTheDrive) {
  testsupport::TempDir root;
  std::filesystem::create_directories(root.path() / "c" / "Mix");
  // The root is shared by the whole process, so it is put back at the end.
  const auto before = plat::files::root();
  plat::files::setRoot(root.path());
  const std::filesystem::space_info host = std::filesystem::space(root.path());
  const int32_t mb = plat::toollib::AGetDiskFreeSpace("C:\\Mix\\");
  EXPECT_GT(mb, 0);
  // The host's figure moves while other programs write: the two readings agree only roughly.
  EXPECT_NEAR(double(mb), double(host.available / (1024 * 1024)), 64.0);
  EXPECT_EQ(plat::toollib::AGetDiskFreeSpace("Q:\\Nothing\\"), 0);
  plat::files::setRoot(before);
}

}  // namespace
