#include "platform/loadimage/LoadImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/files/Files.h"
#include "platform/files/MappedFiles.h"
#include "platform/gfx/Picture.h"
#include "support/TempDir.h"

using plat::loadimage::ImageLibrary;

namespace {

class PictureLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::files::setRoot(dir.path());
    dir.write("c/Pics/readme.txt", "");
    red = plat::Surface(3, 2, plat::rgb(255, 0, 0));
    red.set(2, 1, plat::rgb(0, 0, 255));
    green = plat::Surface(5, 4, plat::rgb(0, 255, 0));
    ASSERT_TRUE(plat::saveBmpFile(red, "C:\\Pics\\red.bmp"));
    ASSERT_TRUE(plat::saveBmpFile(green, "C:\\Pics\\green.bmp"));
  }
  int32_t load(ImageLibrary& lib, const std::string& path) {
    int32_t w, h, pitch, data, dc;
    const int32_t top = lib.LoadRGBBitmap(path, w, h, pitch, data, dc);
    if (dc != 0) {
      EXPECT_EQ(top, dc);
      EXPECT_EQ(pitch, w * 4);
      EXPECT_EQ(data, dc);
      EXPECT_EQ(w, lib.surfaceOf(dc)->width());
      EXPECT_EQ(h, lib.surfaceOf(dc)->height());
    } else {
      EXPECT_EQ(w + h + pitch + data + top, 0);
    }
    return dc;
  }

  testsupport::TempDir dir;
  plat::Surface red, green;
};

}  // namespace

TEST_F(PictureLibrary, LoadsAndReleasesPictures) {
  ImageLibrary lib;
  const int32_t a = load(lib, "C:\\Pics\\red.bmp");
  const int32_t b = load(lib, "c:\\pics\\RED.BMP");
  ASSERT_NE(a, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(*lib.surfaceOf(a), red);
  lib.CloseRGB(a);
  EXPECT_EQ(lib.surfaceOf(a), nullptr);
  EXPECT_NE(lib.surfaceOf(b), nullptr);
  lib.CloseRGB(12345);
}

TEST_F(PictureLibrary, PictureThatDoesNotLoadGetsNoHandle) {
  dir.write("c/Pics/broken.bmp", "BM garbage");
  ImageLibrary lib;
  EXPECT_EQ(load(lib, "C:\\Pics\\none.bmp"), 0);
  EXPECT_EQ(load(lib, "C:\\Pics\\broken.bmp"), 0);
  EXPECT_EQ(lib.pictureCount(), 0u);
}

TEST_F(PictureLibrary, GraphicsBlockServesPicturesWithoutTheirFiles) {
  ImageLibrary writer;
  load(writer, "C:\\Pics\\red.bmp");
  load(writer, "C:\\Pics\\red.bmp");
  load(writer, "C:\\Pics\\green.bmp");
  ASSERT_TRUE(writer.Save_Information("C:\\Pics\\", "data"));
  EXPECT_TRUE(plat::files::fileExists("C:\\Pics\\data00.bin"));
  EXPECT_TRUE(plat::files::fileExists("C:\\Pics\\data01.bin"));
  EXPECT_TRUE(plat::files::deleteFile("C:\\Pics\\red.bmp"));

  ImageLibrary reader;
  ASSERT_TRUE(reader.Load_Information("C:\\Pics", "data"));
  EXPECT_EQ(reader.blockCount(), 2u);
  const int32_t dc = load(reader, "C:\\PICS\\Red.bmp");
  ASSERT_NE(dc, 0);
  EXPECT_EQ(*reader.surfaceOf(dc), red);
  EXPECT_EQ(*reader.surfaceOf(load(reader, "C:\\Pics\\green.bmp")), green);
  EXPECT_EQ(reader.fileLoads(), 0);
  // A copy drawn into (a cross-fade's own picture) is the copy's alone.
  plat::Surface copy = *reader.surfaceOf(dc);
  copy.set(0, 0, plat::rgb(1, 2, 3));
  EXPECT_EQ(copy.at(0, 0), plat::rgb(1, 2, 3));
  EXPECT_EQ(copy.at(2, 1), plat::rgb(0, 0, 255));
  EXPECT_EQ(*reader.surfaceOf(dc), red);
}

// A block's pictures are read only when asked for, from the files as they
// were when the block was loaded: a later save over them changes nothing.
TEST_F(PictureLibrary, PicturesReadFromTheBlockWhenAskedAreThoseSaved) {
  const std::vector<std::string> paths = {"C:\\Pics\\red.bmp", "C:\\Pics\\green.bmp"};
  ImageLibrary eager;
  std::vector<int32_t> eagerPictures;
  for (const auto& p : paths) eagerPictures.push_back(load(eager, p));
  ASSERT_TRUE(eager.Save_Information("C:\\Pics", "data"));

  ImageLibrary lazy;
  ASSERT_TRUE(lazy.Load_Information("C:\\Pics", "data"));
  ImageLibrary other;
  load(other, "C:\\Pics\\green.bmp");
  ASSERT_TRUE(other.Save_Information("C:\\Pics", "data"));
  for (const auto& p : paths) EXPECT_TRUE(plat::files::deleteFile(p));

  for (std::size_t i = 0; i < paths.size(); ++i) {
    const int32_t dc = load(lazy, paths[i]);
    ASSERT_NE(dc, 0) << paths[i];
    EXPECT_EQ(*lazy.surfaceOf(dc), *eager.surfaceOf(eagerPictures[i])) << paths[i];
  }
  EXPECT_EQ(lazy.fileLoads(), 0);
}

// Only the block's pictures asked for are held decoded; released, they are
// read again alike when next asked for. Pictures read from their own files
// are the block's once saved in it (a first start then holds no more than a
// later one); one read from its file after the save stays held.
TEST_F(PictureLibrary, BlockPicturesAreHeldOnlyUntilReleased) {
  ImageLibrary writer;
  const int32_t savedRed = load(writer, "C:\\Pics\\red.bmp");
  load(writer, "C:\\Pics\\green.bmp");
  ASSERT_TRUE(writer.Save_Information("C:\\Pics", "data"));
  const std::size_t redBytes = std::size_t(writer.surfaceOf(savedRed)->width()) *
                               std::size_t(writer.surfaceOf(savedRed)->height()) * sizeof(plat::Pixel);

  ImageLibrary reader;
  ASSERT_TRUE(reader.Load_Information("C:\\Pics", "data"));
  int32_t w, h, pitch, data, red = 0, green = 0;
  reader.LoadRGBBitmap("C:\\Pics\\red.bmp", w, h, pitch, data, red);
  reader.LoadRGBBitmap("C:\\Pics\\green.bmp", w, h, pitch, data, green);
  EXPECT_EQ(reader.held().decoded, 0u);  // taken, not drawn
  EXPECT_EQ(*reader.surfaceOf(red), *writer.surfaceOf(savedRed));
  EXPECT_EQ(reader.held().decoded, 1u);
  EXPECT_EQ(reader.held().bytes, redBytes);
  reader.releaseDecoded();
  EXPECT_EQ(reader.held().decoded, 0u);
  EXPECT_EQ(*reader.surfaceOf(red), *writer.surfaceOf(savedRed));
  EXPECT_NE(reader.surfaceOf(green), nullptr);
  EXPECT_EQ(reader.held().decoded, 2u);
  EXPECT_EQ(reader.fileLoads(), 0);

  reader.releaseDecoded();
  const plat::Surface redAsSaved = *writer.surfaceOf(savedRed);
  dir.write("c/Pics/red.bmp", "BM changed since");
  writer.releaseDecoded();
  EXPECT_EQ(writer.held().decoded, 0u);
  EXPECT_EQ(*writer.surfaceOf(savedRed), redAsSaved);
  EXPECT_EQ(*writer.surfaceOf(savedRed), *reader.surfaceOf(red));
  EXPECT_EQ(writer.fileLoads(), 2);
  ASSERT_TRUE(plat::saveBmpFile(PictureLibrary::green, "C:\\Pics\\blue.bmp"));
  const int32_t blue = load(writer, "C:\\Pics\\blue.bmp");
  ASSERT_NE(blue, 0);
  writer.releaseDecoded();
  EXPECT_EQ(writer.held().decoded, 1u);
}

// A block written while the pictures load holds one picture at a time: each
// goes into the block as it is read and is let go when the next one loads.
// Asked for later, a picture comes from the block once its companion is
// written, from its own file before; the block saved serves them all alike.
TEST_F(PictureLibrary, BlockWrittenWhilePicturesLoadHoldsOneAtATime) {
  // Two large ones fill a companion, so the block gets a second.
  const plat::Surface large(2100, 1100, plat::rgb(10, 20, 30));
  ASSERT_TRUE(plat::saveBmpFile(large, "C:\\Pics\\large1.bmp"));
  ASSERT_TRUE(plat::saveBmpFile(large, "C:\\Pics\\large2.bmp"));
  const std::size_t largeBytes = std::size_t(large.width()) * std::size_t(large.height()) * sizeof(plat::Pixel);
  const std::vector<std::pair<std::string, const plat::Surface*>> pictures = {{"C:\\Pics\\red.bmp", &red},
                                                                              {"C:\\Pics\\large1.bmp", &large},
                                                                              {"C:\\Pics\\large2.bmp", &large},
                                                                              {"C:\\Pics\\green.bmp", &green},
                                                                              {"C:\\Pics\\red.bmp", &red}};

  ImageLibrary writer;
  writer.beginBlock("C:\\Pics", "data");
  std::vector<int32_t> handles;
  for (const auto& [path, surface] : pictures) {
    int32_t w, h, pitch, data, dc = 0;
    writer.LoadRGBBitmap(path, w, h, pitch, data, dc);
    ASSERT_NE(dc, 0) << path;
    handles.push_back(dc);
    EXPECT_LE(writer.held().decoded, 1u) << path;
  }
  EXPECT_EQ(writer.peakHeldBytes(), largeBytes);
  EXPECT_EQ(writer.fileLoads(), 4);                               // red's second load is the block's
  EXPECT_FALSE(plat::files::fileExists("C:\\Pics\\data00.bin"));  // no index before the save
  writer.releaseDecoded();
  EXPECT_EQ(writer.held().decoded, 0u);
  // large1's companion is written: read from there; green's is not yet: read from its file.
  EXPECT_EQ(*writer.surfaceOf(handles[1]), large);
  EXPECT_EQ(writer.fileLoads(), 4);
  EXPECT_EQ(*writer.surfaceOf(handles[3]), green);
  EXPECT_EQ(writer.fileLoads(), 5);
  writer.releaseDecoded();
  EXPECT_EQ(writer.held().decoded, 0u);

  ASSERT_TRUE(writer.Save_Information("C:\\Pics", "data"));
  EXPECT_TRUE(plat::files::fileExists("C:\\Pics\\data02.bin"));
  for (std::size_t i = 0; i < pictures.size(); ++i)
    EXPECT_EQ(*writer.surfaceOf(handles[i]), *pictures[i].second) << pictures[i].first;
  EXPECT_EQ(writer.fileLoads(), 5);

  ImageLibrary reader;
  ASSERT_TRUE(reader.Load_Information("C:\\Pics", "data"));
  EXPECT_EQ(reader.blockCount(), 4u);
  for (const char* name : {"red", "large1", "large2", "green"})
    EXPECT_TRUE(plat::files::deleteFile(std::string("C:\\Pics\\") + name + ".bmp"));
  for (const auto& [path, surface] : pictures) EXPECT_EQ(*reader.surfaceOf(load(reader, path)), *surface) << path;
  EXPECT_EQ(reader.fileLoads(), 0);
}

TEST_F(PictureLibrary, IncompleteOrMismatchedBlockIsRefusedWhole) {
  ImageLibrary writer;
  load(writer, "C:\\Pics\\red.bmp");
  ASSERT_TRUE(writer.Save_Information("C:\\Pics", "data"));
  const std::string index = dir.read("c/Pics/data00.bin");
  const std::string pixels = dir.read("c/Pics/data01.bin");
  ASSERT_TRUE(writer.Save_Information("C:\\Pics", "data"));  // a second save with its own id
  const std::string index2 = dir.read("c/Pics/data00.bin");

  struct Case {
    const char* what;
    std::string index, pixels;
  };
  const std::vector<Case> cases = {
      {"index cut short", index.substr(0, index.size() - 1), pixels},
      {"pixels cut short", index, pixels.substr(0, pixels.size() - 4)},
      {"pixels of another save", index2, pixels},
      {"empty index", "", pixels},
      {"trailing bytes", index + "x", pixels},
  };
  for (const auto& c : cases) {
    dir.write("c/Pics/data00.bin", c.index);
    dir.write("c/Pics/data01.bin", c.pixels);
    ImageLibrary reader;
    EXPECT_FALSE(reader.Load_Information("C:\\Pics", "data")) << c.what;
    EXPECT_EQ(reader.blockCount(), 0u) << c.what;
    // The picture still comes from its file.
    EXPECT_NE(load(reader, "C:\\Pics\\red.bmp"), 0) << c.what;
  }
  ImageLibrary reader;
  EXPECT_FALSE(reader.Load_Information("C:\\Nowhere", "data"));
}

// Another program cuts the block's companion short through a picture while
// the block is in use. A picture read before the cut is the program's own
// and shows whole; one asked for after the cut (first, or again after it was
// let go) is read from its own file, or shows nothing when that is gone too;
// nothing ends the program; a companion found cut short is named once, to be
// told.
TEST_F(PictureLibrary, ACompanionCutShortThroughAPictureChangesNothingShownAndIsNamedOnce) {
  // Pages of its own, so that the cut falls within it: loaded last, it ends the companion.
  plat::Surface ramp(64, 64, plat::Pixel(0));
  for (int y = 0; y < ramp.height(); ++y)
    for (int x = 0; x < ramp.width(); ++x) ramp.set(x, y, plat::rgb(uint8_t(x * 4), uint8_t(y * 4), 200));
  ASSERT_TRUE(plat::saveBmpFile(ramp, "C:\\Pics\\ramp.bmp"));
  struct Case {
    const char* name;
    bool readBefore;   // drawn before the cut
    bool letGo;        // its pixels let go of after the cut, and asked for again
    bool ownFileGone;  // the picture's own file deleted too
    bool shows;        // whole, else nothing
    bool named;        // the companion found cut short
  };
  const Case cases[] = {
      {"drawn before", true, false, false, true, false},
      {"drawn before, its file gone too", true, false, true, true, false},
      {"drawn before, let go and asked for again", true, true, false, true, true},
      {"drawn before, let go and asked for again without its file", true, true, true, false, true},
      {"first asked for after the cut", false, false, false, true, true},
      {"first asked for after the cut, without its file", false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(plat::saveBmpFile(ramp, "C:\\Pics\\ramp.bmp"));
    ImageLibrary writer;
    load(writer, "C:\\Pics\\red.bmp");
    load(writer, "C:\\Pics\\ramp.bmp");
    ASSERT_TRUE(writer.Save_Information("C:\\Pics", "data"));
    ImageLibrary reader;
    ASSERT_TRUE(reader.Load_Information("C:\\Pics", "data"));
    const int32_t inside = load(reader, "C:\\Pics\\red.bmp");
    ASSERT_EQ(*reader.surfaceOf(inside), red);
    int32_t cut = 0;
    if (c.readBefore) {
      cut = load(reader, "C:\\Pics\\ramp.bmp");
      ASSERT_EQ(*reader.surfaceOf(cut), ramp);
    }
    const std::filesystem::path companion = dir.path() / "c" / "Pics" / "data01.bin";
    std::filesystem::resize_file(companion, std::filesystem::file_size(companion) - 8192);
    if (c.ownFileGone) {
      EXPECT_TRUE(plat::files::deleteFile("C:\\Pics\\ramp.bmp"));
    }
    if (c.letGo) reader.releaseDecoded();
    if (!c.readBefore) {
      int32_t w, h, pitch, data;
      cut = reader.LoadRGBBitmap("C:\\Pics\\ramp.bmp", w, h, pitch, data, cut);
    }
    const plat::Surface* shown = reader.surfaceOf(cut);
    if (c.shows) {
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(*shown, ramp);
    } else {
      EXPECT_EQ(shown, nullptr);
    }
    EXPECT_EQ(*reader.surfaceOf(inside), red) << "a picture wholly inside the file";
    const std::vector<std::string> named = plat::files::takeMappedFilesCutShort();
    if (c.named) {
      ASSERT_EQ(named.size(), 1u);
      EXPECT_EQ(std::filesystem::path(named[0]).filename(), "data01.bin");
    } else {
      EXPECT_TRUE(named.empty());
    }
    EXPECT_TRUE(plat::files::takeMappedFilesCutShort().empty()) << "named once";
  }
}
