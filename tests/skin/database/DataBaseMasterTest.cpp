// Opening the skin database: ini, resolution level, coordinate scaling, and
// the choice between the XML files and the record caches by file times.
#include <gtest/gtest.h>

#include <filesystem>

#include "skin/database/DataBaseMaster.h"
#include "SkinFixture.h"

using namespace skintest;
using skin::RecordSource;

namespace {

// One row of the level table: the screen, the marker folders and the two arguments of ReadDataBase
// go in, the members from xmlFile on are what must come out. The factor is in fortieths, so 40
// leaves coordinates as they are and 32 shrinks them to four fifths.
struct LevelCase {
  int32_t screenWidth, screenHeight;
  std::vector<std::string> markers;  // marker folders under the picture root
  int32_t forceResolution;
  bool noResize;
  std::string xmlFile;  // expected
  int32_t factor;
  std::string grafik;
  int32_t published;
};

}  // namespace

TEST(DataBaseLevel, ChoosesTheLevelForScreenAndMarkers) {
  const std::vector<std::string> all = {"Grafika", "Grafikc", "Grafike", "Grafikg", "Grafiki", "Grafikk"};
  // With all markers the screen decides, and 1920 falls back to 1600. With only Grafika and
  // Grafike that same screen gets 1024. A forced 1280 wins over a 640 screen even without markers.
  // In the last row noResize keeps the 1024 file but takes factor 40 and the pictures that go with
  // it.
  const std::vector<LevelCase> cases = {
      {1024, 768, all, 0, false, "..\\QSB\\Skin\\skin1024.xml", 32, "grafike\\", 1024},
      {1280, 1024, all, 0, false, "..\\QSB\\Skin\\skin1280.xml", 40, "grafiki\\", 1280},
      {1920, 1200, all, 0, false, "..\\QSB\\Skin\\skin1600.xml", 50, "grafikk\\", 1600},
      {1920, 1200, {"Grafika", "Grafike"}, 0, false, "..\\QSB\\Skin\\skin1024.xml", 32, "grafike\\", 1024},
      {800, 600, {}, 0, false, "..\\QSB\\Skin\\skin800.xml", 25, "grafikc\\", 800},
      {640, 480, {}, 1280, false, "..\\QSB\\Skin\\skin1280.xml", 40, "grafiki\\", 1280},
      {1024, 768, all, 0, true, "..\\QSB\\Skin\\skin1024.xml", 40, "grafiki\\", 1024},
  };
  for (const auto& c : cases) {
    SkinInstall install;
    install.dir.write(kProgram + "Quelbo_AM.ini", kIni);
    for (const auto& m : c.markers) install.dir.write("c/Quelbo/Morvel4/QSB/Pics/" + m + "/quelbo.bmp", "BM");
    install.screen = {c.screenWidth, c.screenHeight, 0};
    MCDataBaseMaster master;
    // Set before the read, which writes the chosen width back into this same screen object.
    master.SetScreenState(&install.screen);
    bool useOnlyRaw = false;
    // No database files at all: the level is chosen, the load itself fails.
    EXPECT_EQ(master.ReadDataBase(kAppFolder, "Quelbo_AM.ini", c.noResize, c.forceResolution, useOnlyRaw), "dbError");
    const std::string label = std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight);
    EXPECT_EQ(master.settings().XmlFile, c.xmlFile) << label;
    EXPECT_EQ(master.settings().ScaleFactor, c.factor) << label;
    EXPECT_EQ(master.GetGrafikstring(), c.grafik) << label;
    EXPECT_EQ(install.screen.SkinResolutionWidth, c.published) << label;
    // Starts out false and is set by the read, since no database XML exists.
    EXPECT_TRUE(useOnlyRaw) << label;
  }
}

TEST(DataBaseLevel, ForcedWidthOutsideTheLevelsChoosesNothing) {
  SkinInstall install;
  install.writeAll();
  MCDataBaseMaster master;
  master.SetScreenState(&install.screen);
  bool useOnlyRaw = false;
  EXPECT_EQ(master.ReadDataBase(kAppFolder, "Quelbo_AM.ini", false, 1366, useOnlyRaw), "dbError");
  // Only the folder is left, with no file name behind it, although writeAll has put the files in
  // place. The forced width is not rounded to a neighbouring level.
  EXPECT_EQ(master.settings().XmlFile, "..\\QSB\\Skin\\");
  EXPECT_EQ(install.screen.SkinResolutionWidth, 0);
}

TEST(DataBaseLevel, WithoutIniTheFilesAreLookedForInTheApplicationFolder) {
  SkinInstall install;
  install.dir.write(kProgram + "1024.xml", R"(<D><APPLICATION TITLE="bare"/></D>)");
  MCDataBaseMaster master;
  master.SetScreenState(&install.screen);
  bool useOnlyRaw = false;
  // No scenes: the element records must come from a cache, and there is none.
  EXPECT_EQ(master.ReadDataBase("C:\\Quelbo\\Morvel4\\Program", "Quelbo_AM.ini", false, 0, useOnlyRaw), "dbError");
  EXPECT_EQ(master.appFolder(), kAppFolder);
  // No folder and no name prefix, just the level, because both would have come from the ini.
  EXPECT_EQ(master.settings().XmlFile, "1024.xml");
  // The application part was read before the elements failed, and it stays available after the
  // error.
  EXPECT_EQ(master.applicationRecord().name, "bare");
  EXPECT_FALSE(useOnlyRaw);
}

TEST(DataBaseLevel, IniItemsEndAtCommasUnlessQuoted) {
  SkinInstall install;
  // Items end at a comma or a line end. The quotes keep the comma in "A,B" inside its item; that
  // folder is then cancelled by the ".." behind it, so the path comes out as ..\QSB\Skin\. The
  // last item, skin, is put in front of 1024.xml.
  install.dir.write(kProgram + "Quelbo_AM.ini", "Name,\"..\\QSB\\Pics\\\"\r\n\"..\\QSB\\A,B\\..\\Skin\"\r\nskin\r\n");
  MCDataBaseMaster master;
  master.SetScreenState(&install.screen);
  bool useOnlyRaw = false;
  master.ReadDataBase("", "Quelbo_AM.ini", false, 0, useOnlyRaw);
  EXPECT_EQ(master.appFolder(), kAppFolder);  // the program folder
  EXPECT_EQ(master.GetPicPath(), "..\\QSB\\Pics\\");
  EXPECT_EQ(master.settings().XmlFile, "..\\QSB\\Skin\\skin1024.xml");
  EXPECT_EQ(master.settings().DatabaseName, "Name");
}

TEST(DataBaseCoordinates, CalcCoordinateTables) {
  struct Case {
    int32_t level, scaleMode, value, resolution, expected;
  };
  // A resolution of 0 means the level in use, a known one replaces it (100 at 640 with resolution
  // 1024 gives 80), and an unknown one such as 999 returns the value unchanged. Negative values
  // end at 0. Results are rounded, with halves going to the even neighbour: at 640, where values
  // are halved, 1 gives 0.5 and so 0, while 3 gives 1.5 and so 2.
  const std::vector<Case> cases = {
      {640, 0, 100, 0, 50},    {1024, 0, 100, 0, 80},      {1280, 0, 100, 0, 100}, {1600, 0, 100, 0, 125},
      {640, 0, 1, 0, 0},       {800, 0, 1, 0, 1},          {1280, 0, -1, 0, 0},    {640, 0, 100, 1024, 80},
      {640, 0, 100, 999, 100}, {640, 0, 2147483647, 0, 0}, {1600, 5, 5, 1600, 6},  {1600, 5, 3, 1600, 4},
      {640, 5, 1, 640, 0},     {640, 5, 3, 640, 2},        {1024, 5, 100, 0, 80},  {1024, 5, 100, 777, 100},
  };
  for (const auto& c : cases) {
    SkinInstall install;
    install.dir.write(kProgram + "Quelbo_AM.ini", kIni);
    // Mode 0 is what stands without a database file, so only other modes need one.
    if (c.scaleMode != 0)
      install.dir.write(
          kSkin + "skin" + std::to_string(c.level) + ".xml",
          "<D><APPLICATION><SPECIAL SCALEMODE=\"" + std::to_string(c.scaleMode) + "\"/></APPLICATION></D>");
    MCDataBaseMaster master;
    bool useOnlyRaw = false;
    // The result is not looked at: the calculation needs just the level and the scale mode. No
    // screen is set either, as the level is forced.
    master.ReadDataBase(kAppFolder, "Quelbo_AM.ini", false, c.level, useOnlyRaw);
    // Stops here if the mode was not taken over, since the expected value would then belong to
    // another case.
    ASSERT_EQ(master.settings().ScaleMode, c.scaleMode);
    EXPECT_EQ(master.CalcCoordinate(c.value, c.resolution), c.expected)
        << "level " << c.level << " mode " << c.scaleMode << " value " << c.value << " r " << c.resolution;
  }
}

// ---- XML or caches ------------------------------------------------------------------

namespace {

// Each test starts from an installation that has been parsed once, with its caches written. The
// records of that first parse and the time stamp of a cache are kept, so that later openings can
// be compared with them after files were touched, deleted or locked.
class DataBaseFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    install.writeAll();
    MCDataBaseMaster first;
    ASSERT_EQ(install.open(first), "Testskin");
    ASSERT_TRUE(first.cachesWritten());
    firstScenes = first.sceneRecords();
    firstButtons = first.buttonRecords();
    plat::files::getFileTimes(kSkinWin + "skin1024.raw", stamped);
  }
  // Ticks of 100 ns, 10'000'000 to the second.
  int64_t writeTime(const std::string& winPath) {
    plat::files::FileTimes t;
    plat::files::getFileTimes(winPath, t);
    return t.lastWrite;
  }
  // Sets all three times of the file to the same value.
  void setWriteTime(const std::string& winPath, int64_t ticks) {
    EXPECT_TRUE(plat::files::setFileTimes(winPath, {ticks, ticks, ticks}));
  }

  SkinInstall install;
  std::vector<skin::SkinSceneRecord> firstScenes;
  std::vector<skin::SkinButtonRecord> firstButtons;
  plat::files::FileTimes stamped;
};

// The three name lists of a scene as handed out: first | second | last.
std::string handedOutLists(const MCDataBaseMaster& master, int32_t scene) {
  // The getters count from 1, so the loops run up to and including the number. Only the first list
  // skips the blank before its first name; the others need it after the bar.
  MCTransferScene t;
  master.GetScene(t, scene);
  std::string out;
  for (int32_t i = 1; i <= t.GetFirstElementNumber(); ++i) out += (i > 1 ? " " : "") + t.GetFirstElement(i);
  out += " |";
  for (int32_t i = 1; i <= t.GetSecondElementNumber(); ++i) out += " " + t.GetSecondElement(i);
  out += " |";
  for (int32_t i = 1; i <= t.GetLastElementNumber(); ++i) out += " " + t.GetLastElement(i);
  return out;
}

}  // namespace

TEST_F(DataBaseFiles, AfterAParseEveryFileCarriesOneStamp) {
  for (const char* f : {"skin1024.xml", "skin1024.raw", "elements1024.raw", "main1024.xml", "mixer1024.xml"})
    EXPECT_EQ(writeTime(kSkinWin + f) / 10'000'000, stamped.lastWrite / 10'000'000) << f;
  // With equal stamps the second opening takes both parts from the caches, and must get the same
  // records without writing anything or reporting to the sink.
  MCDataBaseMaster second;
  EXPECT_EQ(install.open(second), "Testskin");
  EXPECT_EQ(second.applicationSource(), RecordSource::Cache);
  EXPECT_EQ(second.elementSource(), RecordSource::Cache);
  EXPECT_FALSE(second.cachesWritten());
  EXPECT_EQ(second.sceneRecords(), firstScenes);
  EXPECT_EQ(second.buttonRecords(), firstButtons);
  EXPECT_EQ(install.sink.all(), 0u);
}

TEST_F(DataBaseFiles, TouchedSceneFileIsParsedAgainAndTheCachesRestamped) {
  // Five seconds on one scene file are enough to make its stamp differ from the caches.
  setWriteTime(kSkinWin + "mixer1024.xml", stamped.lastWrite + 5 * 10'000'000LL);
  MCDataBaseMaster second;
  install.open(second);
  EXPECT_EQ(second.elementSource(), RecordSource::Xml);
  EXPECT_TRUE(second.cachesWritten());
  EXPECT_EQ(writeTime(kSkinWin + "mixer1024.xml") / 10'000'000, writeTime(kSkinWin + "elements1024.raw") / 10'000'000);
  // The names ORDER places in the scenes' lists stand there once, however often
  // a scene file is touched.
  EXPECT_EQ(second.sceneRecords(), firstScenes);
  setWriteTime(kSkinWin + "main1024.xml", stamped.lastWrite + 9 * 10'000'000LL);
  MCDataBaseMaster third;
  install.open(third);
  EXPECT_EQ(third.sceneRecords(), firstScenes);
  // Nothing was touched since the third opening, so this one reads what that one left in the
  // cache. A name added twice there would show up here.
  MCDataBaseMaster fourth;
  install.open(fourth);
  EXPECT_EQ(fourth.elementSource(), RecordSource::Cache);
  EXPECT_EQ(fourth.sceneRecords(), firstScenes);
}

TEST_F(DataBaseFiles, MillisecondsDoNotCount) {
  // Cuts the stamp down to its full second. Adding 9'990'000 ticks gives 999 ms, the last
  // millisecond that still belongs to that second.
  const int64_t second = stamped.lastWrite / 10'000'000 * 10'000'000;
  setWriteTime(kSkinWin + "main1024.xml", second + 9'990'000);
  MCDataBaseMaster again;
  install.open(again);
  EXPECT_EQ(again.elementSource(), RecordSource::Cache);
}

TEST_F(DataBaseFiles, DeletedDatabaseXmlLoadsEverythingFromTheCaches) {
  // Kept to show further down that the cache has the same bytes, not just that cachesWritten says
  // so.
  const std::string before = install.dir.read(kSkin + "elements1024.raw");
  EXPECT_TRUE(plat::files::deleteFile(kSkinWin + "skin1024.xml"));
  MCDataBaseMaster second;
  bool useOnlyRaw = false;
  EXPECT_EQ(install.open(second, useOnlyRaw), "Testskin");
  EXPECT_TRUE(useOnlyRaw);
  EXPECT_EQ(second.applicationSource(), RecordSource::Cache);
  EXPECT_EQ(second.elementSource(), RecordSource::Cache);
  EXPECT_FALSE(second.cachesWritten());
  EXPECT_EQ(install.dir.read(kSkin + "elements1024.raw"), before);
  EXPECT_EQ(second.buttonRecords(), firstButtons);
}

TEST_F(DataBaseFiles, DatabaseWithoutAnyFileIsAnError) {
  // The scene files main1024.xml and mixer1024.xml stay; they do not make a database on their own.
  for (const char* f : {"skin1024.xml", "skin1024.raw", "elements1024.raw"})
    EXPECT_TRUE(plat::files::deleteFile(kSkinWin + f));
  install.sink.spyOn = true;
  MCDataBaseMaster second;
  EXPECT_EQ(install.open(second), "dbError");
  EXPECT_EQ(install.sink.boxes, (std::vector<std::string>{"DataBase is missing", "Database Error"}));
}

TEST_F(DataBaseFiles, ReadOnlyApplicationCacheStillGetsTheOrderNames) {
  namespace fs = std::filesystem;
  const auto appCache = install.dir.path() / (kSkin + "skin1024.raw");
  // Takes away writing only. The content can still be read and the write time stays the same, so
  // the stamps alone give no cause for a new parse.
  fs::permissions(appCache, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  MCDataBaseMaster second;
  install.open(second);
  // The application part from the XML, the elements from their cache, nothing rewritten...
  EXPECT_EQ(second.applicationSource(), RecordSource::Xml);
  EXPECT_EQ(second.elementSource(), RecordSource::Cache);
  EXPECT_FALSE(second.cachesWritten());
  // ...and the scenes' lists hold what ORDER placed there, so hover and quicktips work.
  MCDataBaseMaster parsed;
  // Comes after second has been opened; done earlier it would make that one parse its elements as
  // well, and the two could no longer be compared.
  setWriteTime(kSkinWin + "skin1024.xml", stamped.lastWrite + 5 * 10'000'000LL);  // a full parse
  install.open(parsed);
  // Without a real parse here the loop below would compare one cache reading with another.
  ASSERT_EQ(parsed.elementSource(), RecordSource::Xml);
  for (int32_t i = 1; i <= 2; ++i) EXPECT_EQ(handedOutLists(second, i), handedOutLists(parsed, i)) << i;
  // Spelled out once, because the comparison above would also hold if both sides had lost the same
  // names.
  EXPECT_EQ(handedOutLists(second, 1), "MA_BACK MA_PLAY | MA_VOLUME | MA_STOP");
}
