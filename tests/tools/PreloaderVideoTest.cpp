// The demo preloader video: it decodes to the pictures that were drawn, in
// their order, in the size and length of the start-up's preloader window.
#include <gtest/gtest.h>

#include "demo_video/PreloaderVideo.h"
#include "platform/video/VideoDecoder.h"
#include "support/TempDir.h"
#include "support/VideoFiles.h"

namespace {

TEST(PreloaderVideo, DecodesToThePicturesDrawnInTheirOrder) {
  testsupport::TempDir temp;
  const auto file = temp.path() / "preloader_int.avi";
  ASSERT_TRUE(demo::writePreloaderVideo(file));
  const std::vector<plat::Surface> drawn = demo::preloaderPictures();
  ASSERT_EQ(drawn.size(), std::size_t(demo::kPreloaderFrames));

  auto video = plat::video::VideoDecoder::open(file);
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->size(), (plat::Size{320, 100}));
  EXPECT_EQ(video->lengthMs(), 2000);
  plat::Surface picture(demo::kPreloaderWidth, demo::kPreloaderHeight);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    ASSERT_TRUE(video->next()) << "picture " << i;
    ASSERT_TRUE(video->picture(picture));
    EXPECT_LT(testsupport::meanDifference(picture, drawn[i]), 4.0) << "picture " << i;
    // It moves: every picture is another than the one before.
    if (i > 0) {
      EXPECT_GT(testsupport::meanDifference(drawn[i], drawn[i - 1]), 0.05) << "picture " << i;
    }
  }
  EXPECT_FALSE(video->next());
}

TEST(PreloaderVideo, ShowsTheNameOnBlack) {
  const plat::Surface first = demo::preloaderPictures().front();
  EXPECT_EQ(first.at(0, 0), plat::rgb(0, 0, 0));
  int lit = 0;
  for (int x = 0; x < first.width(); ++x) lit += first.at(x, 42) != plat::rgb(0, 0, 0);
  EXPECT_GT(lit, 40) << "the letters cross the middle row";
}

}  // namespace
