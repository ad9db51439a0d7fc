#include <gtest/gtest.h>

#include "platform/downloader/Downloader.h"

namespace {

TEST(Downloader, NothingIsEverBeingDownloaded) {
  EXPECT_EQ(plat::downloader::IsDownloadActive("http://example.invalid/a.mp3"), 0);
  EXPECT_EQ(plat::downloader::IsDownloadActive(""), 0);
  EXPECT_FALSE(plat::downloader::released());
  plat::downloader::Release();
  EXPECT_TRUE(plat::downloader::released());
}

}  // namespace
