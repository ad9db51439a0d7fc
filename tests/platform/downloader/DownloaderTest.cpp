#include <gtest/gtest.h>

#include <filesystem>

#include "platform/downloader/Downloader.h"
#include "platform/files/Files.h"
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
    savedRoot_ = plat::files::root();
    plat::files::setRoot(dir_.path());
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
  };
  const Case cases[] = {
      {"missing file", fileUrl("c/web/none.wav"), "C:\\Quelbo\\none.wav", "c/Quelbo/none.wav"},
      {"no network", "http://example.invalid/a.wav", "C:\\Quelbo\\a.wav", "c/Quelbo/a.wav"},
      {"over an existing file", fileUrl("c/web/none.wav"), "C:\\Quelbo\\old.wav", "c/Quelbo/old.wav"},
      {"empty address", "", "C:\\Quelbo\\e.wav", "c/Quelbo/e.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(plat::downloader::URLDownloadToFile(c.url, c.target), 0);
    if (std::string(c.name) == "over an existing file")
      EXPECT_EQ(dir_.read(c.hostTarget), "kept");
    else
      EXPECT_FALSE(std::filesystem::exists(dir_.path() / c.hostTarget));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / (std::string(c.hostTarget) + ".part")));
  }
}

}  // namespace
