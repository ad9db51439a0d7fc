// The video export's files: an AVI per compressor, the sound track joined
// with a rendered AVI, and the re-encoding into a WMV, each read back as a
// player reads it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoFiles.h"
#include "support/TempDir.h"
#include "support/VideoProbe.h"

namespace {

using plat::Surface;
using plat::video::VideoWriter;
using testsupport::probeVideo;

class VideoExportFiles : public ::testing::Test {
 protected:
  std::filesystem::path file(const char* name) const { return temp_.path() / name; }

  // `count` pictures of a bar that moves across, with the encoding given.
  bool writeMoving(const std::filesystem::path& to, plat::Size size, int fps, int count,
                   const plat::video::VideoEncoding& e) {
    auto writer = VideoWriter::create(to, size, fps, e);
    if (!writer) return false;
    for (int i = 0; i < count; ++i) {
      Surface s(size.width, size.height, plat::rgb(20, 30, 60));
      for (int y = 0; y < size.height; ++y)
        for (int x = i * 4; x < i * 4 + 8 && x < size.width; ++x) s.row(y)[x] = plat::rgb(240, 200, 40);
      if (!writer->add(s)) return false;
    }
    return writer->finish();
  }
  // A second of a 440 Hz tone, left and right apart.
  static std::vector<int16_t> tone(int frames) {
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i) {
      const double v = std::sin(2.0 * M_PI * 440.0 * i / 44100.0);
      out.push_back(static_cast<int16_t>(v * 12000));
      out.push_back(static_cast<int16_t>(v * 6000));
    }
    return out;
  }
  testsupport::TempDir temp_;
};

TEST_F(VideoExportFiles, EachCompressorWritesAnAviOfItsOwnKind) {
  struct Case {
    const char* compressor;
    const char* codec;
  } cases[] = {
      {"Cinepak Codec von Radius", "cinepak"},
      {"cinepak codec von radius", "cinepak"},
      {"Video 1 Compressor", "msvideo1"},
      {"MJPEG Compressor", "mjpeg"},
      {"Microsoft MPEG-4 Video Codec V1", "mpeg4"},
      {"Microsoft MPEG-4 Video Codec V3", "mpeg4"},
      {"", "rawvideo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compressor);
    const auto e = plat::video::aviEncoding(c.compressor);
    ASSERT_TRUE(e.has_value());
    const auto avi = file("v.avi");
    ASSERT_TRUE(writeMoving(avi, {160, 120}, 10, 12, *e));
    const auto p = probeVideo(avi);
    EXPECT_EQ(p.format, "avi");
    EXPECT_EQ(p.videoCodec, c.codec);
    EXPECT_EQ(p.width, 160);
    EXPECT_EQ(p.height, 120);
    EXPECT_DOUBLE_EQ(p.framesPerSecond, 10.0);
    EXPECT_EQ(p.pictures, 12);
    auto back = plat::video::VideoDecoder::open(avi);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->next());
    Surface first(160, 120);
    ASSERT_TRUE(back->picture(first));
    // The bar stands at the left of the first picture, the rest is dark.
    EXPECT_GT((first.row(60)[2] >> 16) & 0xFF, 150u);
    EXPECT_LT((first.row(60)[100] >> 16) & 0xFF, 80u);
  }
}

TEST_F(VideoExportFiles, CompressorsThisMachineLacksAreRefused) {
  for (const char* name : {"Indeo Video 5.10", "DV Video Encoder", "none", "MJPEG"})
    EXPECT_FALSE(plat::video::aviEncoding(name).has_value()) << name;
  // Every compressor offered can be written with.
  for (const std::string& name : plat::video::installedCompressors())
    EXPECT_TRUE(plat::video::aviEncoding(name).has_value()) << name;
}

TEST_F(VideoExportFiles, TheSoundTrackJoinsThePicturesUnchanged) {
  const auto video = file("video.avi"), joined = file("joined.avi");
  ASSERT_TRUE(writeMoving(video, {160, 120}, 10, 20, *plat::video::aviEncoding("MJPEG Compressor")));
  const std::vector<int16_t> sound = tone(88200);  // two seconds, as long as the pictures
  ASSERT_TRUE(plat::video::addSoundTrack(video, joined, sound));
  const auto p = probeVideo(joined);
  EXPECT_EQ(p.videoCodec, "mjpeg");
  EXPECT_EQ(p.pictures, 20);
  EXPECT_EQ(p.audioCodec, "pcm_s16le");
  EXPECT_EQ(p.sampleRate, 44100);
  EXPECT_EQ(p.channels, 2);
  EXPECT_NEAR(p.seconds, 2.0, 0.05);
  const auto back = plat::video::readSoundTrack(joined);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, sound);
  // The video without sound has none to read.
  EXPECT_FALSE(plat::video::readSoundTrack(video).has_value());
}

TEST_F(VideoExportFiles, ReencodingGivesAWindowsMediaVideoOfTheSameLength) {
  const auto video = file("video.avi"), joined = file("joined.avi"), wmv = file("out.wmv");
  ASSERT_TRUE(writeMoving(video, {176, 144}, 12, 24, *plat::video::aviEncoding("")));
  ASSERT_TRUE(plat::video::addSoundTrack(video, joined, tone(88200)));
  plat::video::VideoEncoding e;
  e.container = "asf";
  e.encoder = "wmv2";
  e.bitRate = 300000;
  e.audioEncoder = "wmav2";
  e.audioBitRate = 64000;
  ASSERT_TRUE(plat::video::reencode(joined, wmv, e));
  const auto p = probeVideo(wmv);
  EXPECT_EQ(p.format, "asf");
  EXPECT_EQ(p.videoCodec, "wmv2");
  EXPECT_EQ(p.audioCodec, "wmav2");
  EXPECT_EQ(p.width, 176);
  EXPECT_EQ(p.height, 144);
  EXPECT_EQ(p.pictures, 24);
  EXPECT_NEAR(p.seconds, 2.0, 0.15);
  const auto sound = plat::video::readSoundTrack(wmv);
  ASSERT_TRUE(sound.has_value());
  EXPECT_NEAR(double(sound->size() / 2) / 44100.0, 2.0, 0.1);
}

TEST_F(VideoExportFiles, AFileThatCannotBeWrittenLeavesNothingBehind) {
  const auto video = file("video.avi");
  ASSERT_TRUE(writeMoving(video, {160, 120}, 10, 5, *plat::video::aviEncoding("MJPEG Compressor")));
  const auto missing = temp_.path() / "no" / "such" / "folder" / "x.avi";
  EXPECT_FALSE(plat::video::addSoundTrack(video, missing, tone(100)));
  EXPECT_FALSE(plat::video::addSoundTrack(file("absent.avi"), file("joined.avi"), tone(100)));
  EXPECT_FALSE(std::filesystem::exists(file("joined.avi")));
  plat::video::VideoEncoding wmv;
  wmv.container = "asf";
  wmv.encoder = "wmv2";
  wmv.audioEncoder = "wmav2";
  // A source without sound cannot give a video with sound.
  EXPECT_FALSE(plat::video::reencode(video, file("out.wmv"), wmv));
  EXPECT_FALSE(std::filesystem::exists(file("out.wmv")));
}

}  // namespace
