// The picture cache: shared and exclusive positions, block mode, release.
#include <gtest/gtest.h>

#include "platform/gfx/Picture.h"
#include "skin/database/SourceMaster.h"
#include "SkinFixture.h"

using namespace skintest;

namespace {

// Prepares two loadable pictures and a broken one, then connects the cache to the sink and the
// paths. No skin files are written, because the cache works without a master.
class Sources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The readme files are written for the sake of their folders: grafike must exist before
    // pictures are saved into it, and picture paths lead through Program and back out by "..".
    install.dir.write(kProgram + "readme.txt", "");
    install.dir.write("c/Quelbo/Morvel4/QSB/Pics/grafike/readme.txt", "");
    // Width 4 and height 3 differ, so mixed-up dimensions are noticed, and the colour identifies
    // the picture after loading.
    ASSERT_TRUE(plat::saveBmpFile(plat::Surface(4, 3, plat::rgb(1, 2, 3)),
                                  "C:\\Quelbo\\Morvel4\\QSB\\Pics\\grafike\\play.bmp"));
    ASSERT_TRUE(plat::saveBmpFile(plat::Surface(2, 2), "C:\\Quelbo\\Morvel4\\QSB\\Pics\\grafike\\stop.bmp"));
    install.dir.write("c/Quelbo/Morvel4/QSB/Pics/grafike/broken.bmp", "BM not a picture");
    sources.SetInterface(&install.sink);
    // Here neither path brings the backslash at the end of Program, but the picture path starts
    // with one. The block test uses the opposite form; both must join with a single backslash.
    sources.SetAppPath("C:\\Quelbo\\Morvel4\\Program");
    sources.SetPicPath("\\..\\QSB\\Pics\\");
  }
  SkinInstall install;
  // Declared before the cache, which is constructed with a reference to it and therefore has to be
  // destroyed first.
  plat::loadimage::ImageLibrary library;
  MCSourceMaster sources{library};
};

}  // namespace

// A shared request returns the position of a picture already registered; an exclusive one loads a
// copy of its own and takes the next position.
TEST_F(Sources, SharedAndExclusivePositions) {
  EXPECT_EQ(sources.AddSource("grafike\\play.bmp", false), 1);
  EXPECT_EQ(sources.GetPath(1), "C:\\Quelbo\\Morvel4\\Program\\..\\QSB\\Pics\\grafike\\play.bmp");
  EXPECT_EQ(sources.AddSource("GRAFIKE\\Play.bmp", false), 1);  // any case
  EXPECT_EQ(sources.AddSource("grafike\\play.bmp", true), 2);
  EXPECT_EQ(sources.AddSource("grafike\\play.bmp", true), 3);
  EXPECT_EQ(sources.AddSource("grafike\\play.bmp", false), 1);
  // A first request that is exclusive registers its copy for later plain ones.
  EXPECT_EQ(sources.AddSource("grafike\\stop.bmp", true), 4);
  EXPECT_EQ(sources.AddSource("grafike\\stop.bmp", false), 4);
  // One event for each of the positions 1 to 4; requests answered from a registered picture cause
  // none.
  EXPECT_EQ(install.sink.loadEvents, 4);

  EXPECT_EQ(sources.GetWidth(1), 4);
  // Positions are passed as floating-point numbers, and 1.4 lands on position 1.
  EXPECT_EQ(sources.GetHeight(1.4), 3);
  // Four pixels of four bytes each make a row of 16 bytes.
  EXPECT_EQ(sources.GetPitch(1), 16);
  EXPECT_TRUE(sources.GetState(1));
  EXPECT_NE(sources.GetMemDC(1), sources.GetMemDC(2));
  EXPECT_EQ(sources.GetSurface(2)->at(0, 0), plat::rgb(1, 2, 3));
  // Position 5 is the first one past the end. Outside positions give zero, empty or null results
  // instead of failing.
  for (double outside : {0.0, -1.0, 5.0}) {
    EXPECT_EQ(sources.GetWidth(outside), 0);
    EXPECT_EQ(sources.GetPath(outside), "");
    EXPECT_FALSE(sources.GetState(outside));
    EXPECT_EQ(sources.GetSurface(outside), nullptr);
  }

  // Writes bare file names, one for each picture, although play.bmp holds three positions.
  sources.PrintBmpListe("C:\\list.txt");
  EXPECT_EQ(install.dir.read("c/list.txt"), "play.bmp\r\nstop.bmp\r\n");
}

TEST_F(Sources, MissingAndBrokenPicturesGetNoPosition) {
  install.sink.spyOn = true;
  EXPECT_EQ(sources.AddSource("grafike\\none.bmp", false), -1);
  // A file that is there but does not load counts as missing: nothing may draw from it.
  EXPECT_EQ(sources.AddSource("grafike\\broken.bmp", false), -1);
  EXPECT_EQ(sources.sourceCount(), 0);
  // The report carries the path as it was requested, without the program and picture folders.
  EXPECT_EQ(install.sink.author, (std::vector<std::string>{"grafike\\none.bmp", "grafike\\broken.bmp"}));
  EXPECT_EQ(install.sink.loadEvents, 0);
  // Nothing registered: a later request tries again.
  ASSERT_TRUE(plat::saveBmpFile(plat::Surface(1, 1), "C:\\Quelbo\\Morvel4\\QSB\\Pics\\grafike\\broken.bmp"));
  EXPECT_EQ(sources.AddSource("grafike\\broken.bmp", false), 1);
}

// Elements keep the numbers they were given, so DeLoadAll drops the pixels but not the positions.
// Asking again returns 1 without loading, and UnloadAll is what forgets the positions.
TEST_F(Sources, ReleasedPicturesKeepTheirPositions) {
  // Suppresses the load events, which is why the count below stays 0 after a successful load.
  sources.NoLoadBreakEvents = true;
  ASSERT_EQ(sources.AddSource("grafike\\play.bmp", false), 1);
  sources.DeLoadAll();
  EXPECT_EQ(sources.AddSource("grafike\\play.bmp", false), 1);
  EXPECT_FALSE(sources.GetState(1));
  EXPECT_EQ(sources.GetSurface(1), nullptr);
  EXPECT_EQ(library.pictureCount(), 0u);
  EXPECT_EQ(install.sink.loadEvents, 0);
  sources.UnloadAll();
  EXPECT_EQ(sources.sourceCount(), 0);
}

// Loads a picture from its file, saves the block, deletes the file and then asks a second cache
// for it.
TEST_F(Sources, BlockModeServesPicturesWithoutFiles) {
  const std::string blockFolder = "C:\\Quelbo\\Morvel4\\QSB\\Pics\\grafike\\";
  EXPECT_FALSE(sources.CheckBlockDatei(blockFolder));
  sources.BMPBlockbearbeitung(false, blockFolder);  // no block yet: the folder is kept for the save
  ASSERT_EQ(sources.AddSource("grafike\\play.bmp", false), 1);
  sources.SaveGrafikBlock();
  EXPECT_TRUE(sources.CheckBlockDatei(blockFolder));
  // With the file gone, the block is the only place the picture can come from.
  EXPECT_TRUE(plat::files::deleteFile(blockFolder + "play.bmp"));

  // A new library holds nothing from the first cache, so its count of file loads shows whether a
  // file was touched.
  plat::loadimage::ImageLibrary fresh;
  MCSourceMaster next(fresh);
  next.SetAppPath("C:\\Quelbo\\Morvel4\\Program\\");
  next.SetPicPath("..\\QSB\\Pics\\");
  next.BMPBlockbearbeitung(true, blockFolder);
  EXPECT_EQ(next.AddSource("grafike\\play.bmp", false), 1);
  EXPECT_EQ(next.GetWidth(1), 4);
  EXPECT_EQ(fresh.fileLoads(), 0);
  // Not in the block and no file: still missing.
  EXPECT_EQ(next.AddSource("grafike\\none.bmp", false), -1);
}
