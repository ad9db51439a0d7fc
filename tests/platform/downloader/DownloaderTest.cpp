/*
 * Exercises the downloader through its free functions, where URLDownloadToFile returns 0 for a
 * finished copy and another value for a failed one. The fixture points the file root at a
 * temporary folder, so the target C:\Quelbo\song.wav is read back there as c/Quelbo/song.wav.
 * Failures are provoked with a missing source, an unusable address or a limit on disk writes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/downloader/Downloader.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "support/TempDir.h"

namespace {

TEST(Downloader, NothingIsEverBeingDownloaded) {
  EXPECT_EQ(plat::downloader::IsDownloadActive("http://example.invalid/a.mp3"), 0);
  EXPECT_EQ(plat::downloader::IsDownloadActive(""), 0);
  EXPECT_FALSE(plat::downloader::released());
  plat::downloader::Release();
  EXPECT_TRUE(plat::downloader::released());
}

class DownloadToFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root outlives a single test, so TearDown puts the saved one back.
    savedRoot_ = plat::files::root();
    plat::files::setRoot(dir_.path());
    // Already stands at a target and must still read "kept" after a failed download over it.
    dir_.write("c/Quelbo/old.wav", "kept");
    dir_.write("c/web/song.wav", "RIFF data");
  }
  void TearDown() override { plat::files::setRoot(savedRoot_); }
  std::string fileUrl(const std::string& relative) const { return "file://" + (dir_.path() / relative).string(); }

  testsupport::TempDir dir_;
  std::filesystem::path savedRoot_;
};

TEST_F(DownloadToFile, AFileAddressIsCopiedToTheTarget) {
  EXPECT_EQ(plat::downloader::URLDownloadToFile(fileUrl("c/web/song.wav"), "C:\\Quelbo\\song.wav"), 0);
  EXPECT_EQ(dir_.read("c/Quelbo/song.wav"), "RIFF data");
}

// A failed download leaves no file, and an existing file at the target stays as it was.
TEST_F(DownloadToFile, AFailedDownloadLeavesNoFileAndKeepsTheOldOne) {
  struct Case {
    const char* name;
    std::string url;
    const char* target;
    const char* hostTarget;
    int64_t diskRoom = -1;  // bytes the disk still takes; -1 for no limit
  };
  const Case cases[] = {
      {"missing file", fileUrl("c/web/none.wav"), "C:\\Quelbo\\none.wav", "c/Quelbo/none.wav"},
      {"no network", "http://example.invalid/a.wav", "C:\\Quelbo\\a.wav", "c/Quelbo/a.wav"},
      {"over an existing file", fileUrl("c/web/none.wav"), "C:\\Quelbo\\old.wav", "c/Quelbo/old.wav"},
      {"empty address", "", "C:\\Quelbo\\e.wav", "c/Quelbo/e.wav"},
      {"a disk that fills up", fileUrl("c/web/song.wav"), "C:\\Quelbo\\old.wav", "c/Quelbo/old.wav", 4},
      {"a full disk", fileUrl("c/web/song.wav"), "C:\\Quelbo\\new.wav", "c/Quelbo/new.wav", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The source holds 9 bytes, so a budget of 4 runs out part way through the data and 0 leaves
    // no room at all. The limit is lifted right after the call, before the next case sets its own.
    plat::files::setWriteBudget(c.diskRoom);
    EXPECT_NE(plat::downloader::URLDownloadToFile(c.url, c.target), 0);
    plat::files::setWriteBudget(-1);
    if (std::string(c.hostTarget) == "c/Quelbo/old.wav") {
      EXPECT_EQ(dir_.read(c.hostTarget), "kept");
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir_.path() / c.hostTarget));
    }
    // Data from a broken-off copy must not stay behind under a temporary name either.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "c/Quelbo"))
      EXPECT_EQ(entry.path().filename().string().find(".tmp~"), std::string::npos) << entry.path();
  }
}

}  // namespace
