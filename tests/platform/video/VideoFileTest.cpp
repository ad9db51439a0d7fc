// Video files written and read back: every picture in order with its time,
// the length, starting over, scaling, and the files that are no video.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/video/VideoDecoder.h"
#include "support/TempDir.h"
#include "support/VideoFiles.h"

namespace {

using plat::Pixel;
using plat::Surface;
using plat::video::VideoDecoder;
using testsupport::nearColour;

// Checks the video writer and decoder through files on disk. The colour tests write one picture
// per entry of this list, in list order, so the index of an entry gives both the colour and the
// time expected of a decoded picture. A decoder shows nothing until next() has succeeded, and
// picture() then fills the caller's surface.
const std::vector<Pixel> kColours = {plat::rgb(220, 30, 30),   plat::rgb(30, 200, 40), plat::rgb(30, 40, 220),
                                     plat::rgb(240, 240, 240), plat::rgb(10, 10, 10),  plat::rgb(230, 210, 20)};

// GoogleTest builds a new fixture for each test, so every test has its own folder and names such
// as v.avi can be used again.
class VideoFile : public ::testing::Test {
 protected:
  std::filesystem::path file(const char* name) const { return temp_.path() / name; }
  testsupport::TempDir temp_;
};

TEST_F(VideoFile, EveryPictureComesBackInOrderWithItsTime) {
  struct Case {
    int framesPerSecond;
    plat::Size size;
  } cases[] = {{25, {64, 48}}, {10, {320, 100}}, {24, {480, 360}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.framesPerSecond) + " fps, " + std::to_string(c.size.width) + "x" +
                 std::to_string(c.size.height));
    ASSERT_TRUE(testsupport::writeColourVideo(file("v.avi"), kColours, c.framesPerSecond, c.size));
    auto video = VideoDecoder::open(file("v.avi"));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->size(), c.size);
    // Rounded to the nearest millisecond by adding half the divisor: at 24 fps, 1012 / 24 gives
    // 42.
    EXPECT_EQ(video->frameMs(), (1000 + c.framesPerSecond / 2) / c.framesPerSecond);
    // Taken from the picture count, not from frameMs(): six pictures at 24 fps last 250 ms, while
    // six times 42 would give 252.
    EXPECT_EQ(video->lengthMs(), int(kColours.size()) * 1000 / c.framesPerSecond);
    Surface picture(c.size.width, c.size.height, 0);
    for (std::size_t i = 0; i < kColours.size(); ++i) {
      ASSERT_TRUE(video->next()) << "picture " << i;
      // To the nearest millisecond.
      EXPECT_EQ(video->pictureTimeMs(), (int(i) * 1000 + c.framesPerSecond / 2) / c.framesPerSecond) << "picture " << i;
      ASSERT_TRUE(video->picture(picture));
      EXPECT_TRUE(nearColour(picture.at(c.size.width / 2, c.size.height / 2), kColours[i])) << "picture " << i;
      EXPECT_TRUE(nearColour(picture.at(0, 0), kColours[i])) << "corner of picture " << i;
    }
    // Exactly as many pictures as were written, with no extra one at the end.
    EXPECT_FALSE(video->next());
  }
}

TEST_F(VideoFile, StartsOverAndScalesToTheSurfaceAskedFor) {
  ASSERT_TRUE(testsupport::writeColourVideo(file("v.avi"), kColours, 25));
  auto video = VideoDecoder::open(file("v.avi"));
  ASSERT_NE(video, nullptr);
  Surface none;
  EXPECT_FALSE(video->picture(none));
  Surface big(200, 150, 0);
  EXPECT_FALSE(video->picture(big)) << "no picture before the first next()";
  // Runs to the end, so that rewind() has to bring back a decoder that has nothing left.
  while (video->next()) {
  }
  ASSERT_TRUE(video->rewind());
  ASSERT_TRUE(video->next());
  EXPECT_EQ(video->pictureTimeMs(), 0);
  ASSERT_TRUE(video->picture(big));
  EXPECT_TRUE(nearColour(big.at(199, 149), kColours[0]));
  // The surface was filled with 0, so picture() itself must set the top byte to opaque.
  EXPECT_EQ(big.at(199, 149) >> 24, 0xFFu);
  ASSERT_TRUE(video->next());
  EXPECT_EQ(video->pictureTimeMs(), 40);
}

TEST_F(VideoFile, WhatIsNoVideoDoesNotOpen) {
  // The temporary stream closes at the end of the statement, so the text is on disk before open()
  // reads it.
  std::ofstream(file("text.avi")) << "RIFF but not really a video at all";
  std::ofstream(file("empty.avi"));
  for (const char* name : {"missing.avi", "text.avi", "empty.avi"})
    EXPECT_EQ(VideoDecoder::open(file(name)), nullptr) << name;
}

TEST_F(VideoFile, TheWriterTakesOnlyWhatItCanEncode) {
  EXPECT_EQ(plat::video::VideoWriter::create(file("odd.avi"), {63, 48}, 25), nullptr);
  EXPECT_EQ(plat::video::VideoWriter::create(file("rate.avi"), {64, 48}, 0), nullptr);
  EXPECT_EQ(plat::video::VideoWriter::create(temp_.path() / "no" / "such" / "folder.avi", {64, 48}, 25), nullptr);
  auto writer = plat::video::VideoWriter::create(file("v.avi"), {64, 48}, 25);
  ASSERT_NE(writer, nullptr);
  EXPECT_FALSE(writer->add(Surface(32, 48)));
  // Destroys the writer without finish(), which has to happen before the folder is looked at.
  writer.reset();
  EXPECT_FALSE(std::filesystem::exists(file("v.avi"))) << "an unfinished video is removed";
}

TEST_F(VideoFile, TheSamePicturesMakeTheSameBytes) {
  // The demo installation's assembly rewrites a generated file only when its bytes change.
  ASSERT_TRUE(testsupport::writeColourVideo(file("a.avi"), kColours, 25));
  ASSERT_TRUE(testsupport::writeColourVideo(file("b.avi"), kColours, 25));
  const std::string a = testsupport::fileBytes(file("a.avi"));
  // Two empty strings would compare equal and prove nothing.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, testsupport::fileBytes(file("b.avi")));
}

}  // namespace
