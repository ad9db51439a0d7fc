// The video export's files: an AVI per compressor, the sound track joined
// with a rendered AVI, and the re-encoding into a WMV, each read back as a
// player reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>

#include "platform/files/LargePages.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoFiles.h"
#include "support/TempDir.h"
#include "support/VideoFiles.h"
#include "support/VideoProbe.h"

namespace {

using plat::Surface;
using plat::video::VideoWriter;
using plat::video::VideoWriterThread;
using testsupport::meanDifference;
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

// A picture of the export's kind: a still background, a bar moving across
// and a patch that changes colour.
Surface exportPicture(plat::Size size, int i) {
  auto level = [](int v) { return static_cast<uint8_t>(v & 0xFF); };
  Surface s(size.width, size.height);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      plat::Pixel c = plat::rgb(level(x * 2), level(y * 3), 90);
      if (x >= i * 3 && x < i * 3 + 12) c = plat::rgb(240, 200, 40);
      if (x > size.width / 2 && y > size.height / 2) c = plat::rgb(level(i * 40), 60, level(200 - i * 5));
      s.row(y)[x] = c;
    }
  return s;
}

TEST_F(VideoExportFiles, CinepakRunsEncodedSideBySideMakeTheSameFileAsOneAtATime) {
  const auto e = plat::video::aviEncoding("Cinepak Codec von Radius");
  ASSERT_TRUE(e.has_value());
  ASSERT_TRUE(e->keyframeRuns);
  constexpr plat::Size kSize{96, 72};
  constexpr int kFps = 6, kCount = 27;  // runs of 6 pictures: four whole ones and a short one
  auto write = [&](const char* name, int encoders, bool stepwise) {
    auto writer = VideoWriterThread::create(file(name), kSize, kFps, *e, encoders);
    if (!writer) return false;
    for (int i = 0; i < kCount; ++i)
      if (!writer->add(exportPicture(kSize, i))) return false;
    if (!stepwise) return writer->finish();
    std::optional<bool> finished;
    while (!finished) finished = writer->finishWithin(std::chrono::milliseconds(5));
    return *finished && writer->encoded() == kCount;
  };
  ASSERT_TRUE(write("one.avi", 1, false));
  ASSERT_TRUE(write("three.avi", 3, true));
  EXPECT_EQ(plat::video::picturesHeldForEncoders(), 0u);
  EXPECT_EQ(testsupport::fileBytes(file("one.avi")), testsupport::fileBytes(file("three.avi")));
  const auto p = probeVideo(file("three.avi"));
  EXPECT_EQ(p.videoCodec, "cinepak");
  EXPECT_EQ(p.pictures, kCount);
  EXPECT_DOUBLE_EQ(p.framesPerSecond, kFps);
  // Every run starts with a keyframe.
  for (int first = 0; first < kCount; first += kFps)
    EXPECT_NE(std::find(p.keyPictures.begin(), p.keyPictures.end(), first), p.keyPictures.end()) << first;

  // One encoder for the whole file shows the same pictures.
  {
    auto single = VideoWriter::create(file("single.avi"), kSize, kFps, *e);
    ASSERT_NE(single, nullptr);
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(single->add(exportPicture(kSize, i)));
    ASSERT_TRUE(single->finish());
  }
  auto runs = plat::video::VideoDecoder::open(file("three.avi"));
  auto whole = plat::video::VideoDecoder::open(file("single.avi"));
  ASSERT_TRUE(runs && whole);
  Surface a(kSize.width, kSize.height), b(kSize.width, kSize.height);
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(runs->next() && whole->next());
    ASSERT_TRUE(runs->picture(a) && whole->picture(b));
    EXPECT_LT(meanDifference(a, exportPicture(kSize, i)), 8.0);
    EXPECT_LT(meanDifference(a, b), 2.0);
  }
  EXPECT_FALSE(runs->next());
}

TEST_F(VideoExportFiles, AThreadedVideoStoppedOrFailingLeavesNoFile) {
  constexpr plat::Size kSize{96, 72};
  struct Case {
    const char* compressor;
    int encoders;
    int wrongSizeAt;  // -1: every picture fits, and the writer is dropped unfinished
  } cases[] = {
      {"Cinepak Codec von Radius", 1, -1},       {"Cinepak Codec von Radius", 3, -1},
      {"Cinepak Codec von Radius", 3, 9},        {"Microsoft MPEG-4 Video Codec V1", 0, -1},
      {"Microsoft MPEG-4 Video Codec V1", 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.compressor) + ", " + std::to_string(c.encoders) + " encoders, wrong size at " +
                 std::to_string(c.wrongSizeAt));
    const auto avi = file("v.avi");
    auto writer = VideoWriterThread::create(avi, kSize, 6, *plat::video::aviEncoding(c.compressor), c.encoders);
    ASSERT_NE(writer, nullptr);
    for (int i = 0; i < 20; ++i) {
      const bool added =
          writer->add(i == c.wrongSizeAt ? Surface(kSize.width + 2, kSize.height) : exportPicture(kSize, i));
      if (c.wrongSizeAt < 0) {
        ASSERT_TRUE(added);
      }
    }
    EXPECT_TRUE(std::filesystem::exists(avi));
    if (c.wrongSizeAt >= 0) {
      EXPECT_FALSE(writer->finish());
      EXPECT_FALSE(writer->add(exportPicture(kSize, 20)));
    }
    writer.reset();
    EXPECT_FALSE(std::filesystem::exists(avi));
    // The pictures it held, encoded or dropped, are no longer counted as held.
    EXPECT_EQ(plat::video::picturesHeldForEncoders(), 0u);
  }
}

// An export's memory is counted as it holds it: the pictures held and what
// the encoders work in and have encoded are never counted larger than the
// heap they took, and once the encoders have taken every picture handed
// over (one still open for more), the heap holds no more than is counted;
// once the writer is gone nothing is.
TEST_F(VideoExportFiles, AnExportCountsTheMemoryItsEncodersHold) {
  constexpr plat::Size kSize{160, 120};
  constexpr int64_t kPicture = int64_t(kSize.width) * kSize.height * int64_t(sizeof(plat::Pixel));
  // The heap and the counts are read apart while the encoders run.
  constexpr int64_t kApart = kPicture + (int64_t(64) << 10);
  struct Case {
    const char* compressor;
    int encoders;
  } cases[] = {
      {"Cinepak Codec von Radius", 3},
      {"Microsoft MPEG-4 Video Codec V1", 0},
      {"MJPEG Compressor", 0},
  };
  constexpr int kPictures = 14;  // the last of the runs of 6 still open
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.compressor) + ", " + std::to_string(c.encoders) + " encoders");
    const auto e = plat::video::aviEncoding(c.compressor);
    ASSERT_TRUE(e.has_value());
    // Drawn first, as the export draws each into the same picture.
    std::vector<Surface> pictures;
    for (int i = 0; i < kPictures; ++i) pictures.push_back(exportPicture(kSize, i));
    const auto grown = [before = int64_t(plat::files::heapInUseBytes())] {
      return int64_t(plat::files::heapInUseBytes()) - before;
    };
    const auto counted = [] { return int64_t(plat::video::picturesHeldForEncoders() + plat::video::encodingHeld()); };
    auto writer = VideoWriterThread::create(file("held.avi"), kSize, 6, *e, c.encoders);
    ASSERT_NE(writer, nullptr);
    int64_t overcounted = 0;
    for (int i = 0; i < kPictures; ++i) {
      ASSERT_TRUE(writer->add(pictures[i]));
      overcounted = std::max(overcounted, counted() - grown());
    }
    EXPECT_LE(overcounted, kApart);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (writer->encoded() < kPictures && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(writer->encoded(), kPictures);
    EXPECT_EQ(plat::video::picturesHeldForEncoders(), 0u);
    // The encoders hold a picture's worth at least.
    EXPECT_GE(int64_t(plat::video::encodingHeld()), kSize.width * kSize.height);
    // Each encoder's thread keeps a few small blocks it freed for its next
    // ones, in use as the heap counts them.
    const int64_t kept = int64_t(std::max(c.encoders, 1)) * (int64_t(256) << 10);
    EXPECT_NEAR(double(grown()), double(counted()), double(kApart - kPicture + kept));
    EXPECT_TRUE(writer->finish());
    writer.reset();
    EXPECT_EQ(plat::video::encodingHeld(), 0u);
    EXPECT_EQ(plat::video::picturesHeldForEncoders(), 0u);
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
