// The demo skin read by the program's own skin database master, on a copy of
// the installation (the master writes its record caches and stamps file times).
#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "skin/database/DataBaseMaster.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class DemoSkinRead : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(testsupport::sourceDir() / "demo" / "c", dir_.path() / "c", fs::copy_options::recursive);
    previousRoot_ = plat::files::root();
    plat::files::setRoot(dir_.path());
  }
  void TearDown() override { plat::files::setRoot(previousRoot_); }

  std::string open(MCDataBaseMaster& db, skin::ScreenState& screen) {
    db.SetScreenState(&screen);
    bool useOnlyRaw = false;
    return db.ReadDataBase("C:\\Quelbo\\Morvel4\\Program\\", "Quelbo_AM.ini", false, 0, useOnlyRaw);
  }

  static const skin::SkinButtonRecord* button(const MCDataBaseMaster& db, const std::string& name) {
    int32_t i = db.buttonIndex().find(name);
    return i > 0 ? &db.buttonRecords()[std::size_t(i)] : nullptr;
  }

  testsupport::TempDir dir_;
  fs::path previousRoot_;
};

TEST_F(DemoSkinRead, TheMasterReadsEverySceneAndElementAtThe1024Level) {
  MCDataBaseMaster db;
  skin::ScreenState screen;  // 1024 x 768
  ASSERT_EQ(open(db, screen), "Quelbo");
  EXPECT_EQ(db.settings().Resolution, 1024);
  EXPECT_EQ(db.settings().GrafikString, "grafike\\");
  EXPECT_EQ(db.applicationRecord().BPM, 140);
  EXPECT_EQ(db.applicationRecord().TextPath, "\\Texts\\english.txt");
  ASSERT_EQ(db.GetSceneNumber(), 27);
  const skin::SkinSceneRecord& main = db.sceneRecords()[1];
  EXPECT_EQ(main.name, "MAIN");
  EXPECT_EQ(main.windowWidth, 1024);
  EXPECT_EQ(main.windowHeight, 768);

  // Every picture name an element gives is a bitmap record the engine will find.
  for (std::size_t i = 1; i < db.buttonRecords().size(); ++i) {
    const skin::SkinButtonRecord& b = db.buttonRecords()[i];
    for (const std::string* picture :
         {&b.Passive, &b.PassiveRollover, &b.Active, &b.ActiveRollover, &b.ScrollerHead, &b.ScrollerBackground})
      if (!picture->empty()) {
        EXPECT_TRUE(db.bitmapIndex().contains(*picture)) << b.buttonname << ": " << *picture;
      }
  }
  // Coordinates come scaled by 4/5; pictures sit in the level's folder.
  const skin::SkinButtonRecord* play = button(db, "MA_PLAY");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->left, 160);
  EXPECT_EQ(play->top, 664);
  EXPECT_EQ(play->width, 72);
  const int32_t playPicture = db.bitmapIndex().find("MA_PLAY_P");
  EXPECT_EQ(db.bitmapRecords()[std::size_t(playPicture)].Path, "main\\grafike\\ma_play_p.bmp");

  // The background lies in the first layer, the rest in the last.
  auto inList = [](const skin::RecordTextList& list, const std::string& name) {
    for (int32_t i = 1; i <= list.count(); ++i)
      if (list.at(i) == name) return true;
    return false;
  };
  EXPECT_TRUE(inList(main.FirstElements, "MA_BACKGROUND"));
  EXPECT_TRUE(inList(main.LastElements, "MA_PLAY"));
  EXPECT_TRUE(inList(main.LastElements, "MA_TRACKWINDOW"));
}

TEST_F(DemoSkinRead, TheSecondStartReadsTheCachesItWrote) {
  skin::ScreenState screen;
  MCDataBaseMaster first;
  ASSERT_EQ(open(first, screen), "Quelbo");
  EXPECT_TRUE(first.cachesWritten());
  MCDataBaseMaster second;
  ASSERT_EQ(open(second, screen), "Quelbo");
  EXPECT_EQ(second.elementSource(), skin::RecordSource::Cache);
  EXPECT_EQ(second.buttonRecords(), first.buttonRecords());
  EXPECT_EQ(second.bitmapRecords(), first.bitmapRecords());
}

}  // namespace
