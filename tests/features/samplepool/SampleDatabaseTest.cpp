// The catalogue read at start from its file and written back to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/AppContext.h"
#include "features/samplepool/CatalogueText.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/files/Files.h"
#include "support/kit/RecordingSkin.h"
#include "support/program/ProgramWorld.h"

namespace files = plat::files;
using cattest::catalogueOf;
using cattest::Rec;

namespace {

constexpr const char* kLibraryFolder = "C:\\Quelbo\\Morvel4\\QSB\\";
constexpr const char* kLibraryCatalogue = "C:\\Quelbo\\Morvel4\\QSB\\Morvel40.inf";
constexpr const char* kWindowsCatalogue = "C:\\WINDOWS\\t_Quelbo4.inf";

class SampleDatabaseTest : public ::testing::Test {
 protected:
  // The pool is already built when this body runs, so the services and the library folder only
  // have to be set before a test calls InitSampleDatabase.
  SampleDatabaseTest() {
    // Parents stand before their children, so each folder is created inside one that is already
    // there.
    for (const char* folder : {"C:\\Quelbo\\", "C:\\Quelbo\\Morvel4\\", kLibraryFolder, "C:\\WINDOWS\\"})
      EXPECT_TRUE(files::createFolder(folder));
    app.services = &world.services();
    app.state.SoundLibraryFolder = kLibraryFolder;
  }

  allSamples& samples() { return pool.samples; }
  // ASSERT_TRUE leaves only this helper: after a failed write the test is marked failed, but its
  // body goes on.
  void put(const std::string& path, const std::string& bytes) { ASSERT_TRUE(files::writeAll(path, bytes)); }
  // EXPECT_TRUE is used because a fatal assertion cannot stand in a function that returns a value;
  // a file that cannot be read fails the test here.
  std::string contents(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(files::readAll(path, bytes));
    return bytes;
  }
  std::vector<std::string> engineCalls(const std::string& entryPoint) {
    std::vector<std::string> out;
    for (const std::string& call : testsupport::ProgramWorld::engineCalls())
      if (call.rfind(entryPoint + ",", 0) == 0) out.push_back(call);
    return out;
  }

  // These three stay in this order: the pool is built from app, and members are destroyed in
  // reverse, so the pool goes before app and app before world.
  testsupport::ProgramWorld world{1000, testsupport::HeadlessWorld::Root::Empty, true};
  AppContext app;
  qb_SamplePool pool{app};
};

// Only the fields that make a record an own sample are set here; the others keep Rec's defaults.
// Two records made this way share the number 90000, so tests tell them apart by name and file.
Rec ownRecord(const std::string& name, const std::string& file) {
  Rec r;
  r.name = name, r.block = "99", r.file = file, r.group = "12", r.number = "90000";
  return r;
}

}  // namespace

TEST_F(SampleDatabaseTest, ReadsAndWritesBackTheLibraryCatalogue) {
  const std::string bytes = catalogueOf({Rec{}, Rec{}});
  put(kLibraryCatalogue, bytes);
  samples().InitSampleDatabase();
  EXPECT_EQ(samples().catalogue.catalogueFile, kLibraryCatalogue);
  EXPECT_EQ(samples().catalogue.count(), 2);
  EXPECT_EQ(samples().loadProblem(), "");
  // Two records give three entries because items count from 1 and entry 0 is not a record.
  EXPECT_EQ(samples().catalogue.alphaStack.size(), 3u);
  EXPECT_TRUE(samples().SaveSampleDatabase());
  // Loading and saving without a change must give back the same bytes, so the comparison covers
  // the header as well as the records.
  EXPECT_EQ(contents(kLibraryCatalogue), bytes);
  EXPECT_FALSE(files::fileExists("C:\\Quelbo\\Morvel4\\QSB\\temp_Morvel40.inf"));
}

TEST_F(SampleDatabaseTest, TheWindowsFolderCatalogueComesFirst) {
  put(kLibraryCatalogue, catalogueOf({Rec{}}));
  put(kWindowsCatalogue, catalogueOf({Rec{}, Rec{}, Rec{}}));
  samples().InitSampleDatabase();
  // With both files present only the Windows one is read: three records, not the library file's
  // one and not four together.
  EXPECT_EQ(samples().catalogue.catalogueFile, kWindowsCatalogue);
  EXPECT_EQ(samples().catalogue.count(), 3);
  // Retiring a record only marks the catalogue in memory; the save then leaves it out. All three
  // records are alike, so the file shows that one has gone, not which.
  samples().catalogue.retire(2);
  EXPECT_TRUE(samples().SaveSampleDatabase());
  EXPECT_EQ(contents(kWindowsCatalogue), catalogueOf({Rec{}, Rec{}}));
  // The save goes to the file that was read, and the other catalogue stays as it was.
  EXPECT_EQ(contents(kLibraryCatalogue), catalogueOf({Rec{}}));
}

TEST_F(SampleDatabaseTest, TheEngineLearnsTheLibraryFolders) {
  put(kLibraryCatalogue, catalogueOf({}));
  // Calls made while the world was set up are forgotten first, so the exact list below holds only
  // what loading the catalogue causes.
  testsupport::ProgramWorld::forgetEngineCalls();
  samples().InitSampleDatabase();
  // The folder told to the engine is C:\QSB\, not the SoundLibraryFolder the catalogue was found
  // in. Order matters in this comparison, and type 7 is not among the calls.
  EXPECT_EQ(engineCalls("SetPathForBlockType"),
            (std::vector<std::string>{"SetPathForBlockType,C:\\QSB\\,3", "SetPathForBlockType,C:\\QSB\\,4",
                                      "SetPathForBlockType,C:\\QSB\\,5", "SetPathForBlockType,C:\\QSB\\,6",
                                      "SetPathForBlockType,C:\\QSB\\,8"}));
}

TEST_F(SampleDatabaseTest, OwnSamplesWhoseFileHasGoneAreDropped) {
  put("C:\\Quelbo\\kept.wav", "RIFF");
  // The items are 1 for the library record, 2 for Gone and 3 for Kept; only kept.wav exists on
  // disk.
  put(kLibraryCatalogue,
      catalogueOf({Rec{}, ownRecord("Gone", "C:\\Quelbo\\gone.wav"), ownRecord("Kept", "C:\\Quelbo\\kept.wav")}));
  samples().InitSampleDatabase();
  const SampleCatalogue& cat = samples().catalogue;
  EXPECT_EQ(cat.find("Gone"), 0);
  // Dropping item 2 does not move the later ones up: Kept stays 3, so item numbers hold until the
  // catalogue is saved and read again.
  EXPECT_EQ(cat.find("Kept"), 3);
  EXPECT_EQ(cat.groupCounters[12], 1);
  // The first own item is still 2, the place of the dropped record.
  EXPECT_EQ(cat.firstOwnItem, 2);
  EXPECT_EQ(cat.alphaStack[1].displayName, "");  // the dropped record stands first, nameless
  samples().SaveSampleDatabase();
  EXPECT_EQ(contents(kLibraryCatalogue), catalogueOf({Rec{}, ownRecord("Kept", "C:\\Quelbo\\kept.wav")}));
}

// A damaged catalogue is moved aside, byte for byte, and what could be read
// of it is written in its place at once, so later imports are kept; a file
// without its header marker gets one, so its records are found next time.
TEST_F(SampleDatabaseTest, ADamagedCatalogueIsKeptBesideAndRebuiltFromWhatWasRead) {
  const std::string whole = catalogueOf({Rec{}, Rec{}});
  // Everything before the marker is kept, so this text has a whole header but nothing that starts
  // the records.
  const std::string header = whole.substr(0, whole.find("[SAMPLES]"));
  const struct {
    const char* what;
    std::string damaged;
    int32_t records;
  } cases[] = {
      {"the last record cut short", whole.substr(0, whole.size() - 20), 1},
      {"no header marker", header, 0},
  };
  // The plain name is taken by an older copy, which forces the next free name, with a 2 before the
  // extension.
  const std::string older = std::string(kLibraryFolder) + "Morvel40.damaged.inf";
  const std::string kept = std::string(kLibraryFolder) + "Morvel40.damaged2.inf";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The copy of the case before has to go, or its name would be taken too. On the first pass
    // there is no such file, and deleteFile still reports success.
    EXPECT_TRUE(files::deleteFile(kept));
    put(kLibraryCatalogue, c.damaged);
    put(older, "kept from before");
    qb_SamplePool first{app};
    first.samples.InitSampleDatabase();
    EXPECT_NE(first.samples.loadProblem(), "");
    EXPECT_EQ(first.samples.catalogue.count(), c.records);
    EXPECT_EQ(first.samples.damagedCopy(), kept) << "an older kept copy is not overwritten";
    EXPECT_EQ(contents(kept), c.damaged);
    EXPECT_EQ(contents(older), "kept from before");

    // A second pool stands for the next start of the program. No save is called in between, so
    // what it reads was written by the load itself.
    qb_SamplePool next{app};
    next.samples.InitSampleDatabase();
    EXPECT_EQ(next.samples.loadProblem(), "") << "the rebuilt catalogue reads whole";
    EXPECT_EQ(next.samples.catalogue.count(), c.records);
  }
}

TEST_F(SampleDatabaseTest, NoCatalogueNoFileWritten) {
  samples().InitSampleDatabase();
  // The library path is set even though no file is there, and a missing catalogue does not count
  // as a load problem.
  EXPECT_EQ(samples().catalogue.catalogueFile, kLibraryCatalogue);
  EXPECT_EQ(samples().loadProblem(), "");
  // Nothing to keep: the save has nothing to do and makes no file.
  EXPECT_TRUE(samples().SaveSampleDatabase());
  EXPECT_FALSE(files::fileExists(kLibraryCatalogue));
}

TEST_F(SampleDatabaseTest, AWriteThatFailsLeavesTheCatalogue) {
  const std::string bytes = catalogueOf({Rec{}});
  put(kLibraryCatalogue, bytes);
  samples().InitSampleDatabase();
  // Without this change the save would write the same bytes, and the unchanged file below would
  // prove nothing.
  samples().catalogue.retire(1);
  // A folder where the temporary file would go: it cannot be written.
  ASSERT_TRUE(files::createFolder("C:\\Quelbo\\Morvel4\\QSB\\temp_Morvel40.inf"));
  EXPECT_FALSE(samples().SaveSampleDatabase());
  EXPECT_EQ(contents(kLibraryCatalogue), bytes);
}

TEST_F(SampleDatabaseTest, ThreeDMixesAndPatternsAreListed) {
  for (const char* folder : {"C:\\Quelbo\\Morvel4\\QSB\\OBJECTS\\", "C:\\Quelbo\\Morvel4\\QSB\\OBJECTS\\OB1\\",
                             "C:\\Quelbo\\Morvel4\\QSB\\BACKGROUNDS\\", "C:\\Quelbo\\Morvel4\\QSB\\BACKGROUNDS\\BG3\\",
                             "C:\\Quelbo\\Morvel4\\QSB\\PATTERNS\\"})
    EXPECT_TRUE(files::createFolder(folder));
  put("C:\\Quelbo\\Morvel4\\QSB\\OBJECTS\\OB1\\Ship.mix", "m");
  put("C:\\Quelbo\\Morvel4\\QSB\\OBJECTS\\OB1\\notes.txt", "t");
  put("C:\\Quelbo\\Morvel4\\QSB\\BACKGROUNDS\\BG3\\Sky.mix", "m");
  put("C:\\Quelbo\\Morvel4\\QSB\\PATTERNS\\Funky_2.pat", "p");
  put(kLibraryCatalogue, catalogueOf({}));
  samples().InitSampleDatabase();
  const allSamples& s = samples();
  // Two entries from three files: notes.txt is passed over because it is not a mix. Lists count
  // from 1, objects come before backgrounds, and the shown name has lost its extension.
  ASSERT_EQ(s.threeDList.count, 2);
  EXPECT_EQ(s.threeDList.entries[1].displayName, "Ship");
  EXPECT_EQ(s.threeDList.entries[1].group, 28);
  EXPECT_EQ(s.threeDList.entries[2].sourceFile, "C:\\Quelbo\\Morvel4\\QSB\\BACKGROUNDS\\BG3\\Sky.mix");
  ASSERT_EQ(s.patternList.count, 1);
  EXPECT_EQ(s.patternList.entries[1].sourceFile, "C:\\Quelbo\\Morvel4\\QSB\\PATTERNS\\Funky_2.pat");
  // Mixes and patterns share the catalogue's group counters: one object in 28, one background in
  // 27 and one pattern in 22.
  EXPECT_EQ(s.catalogue.groupCounters[28], 1);
  EXPECT_EQ(s.catalogue.groupCounters[27], 1);
  EXPECT_EQ(s.catalogue.groupCounters[22], 1);
}

TEST_F(SampleDatabaseTest, RowGeometryFromTheSampleListElement) {
  // The sample list element's specials as a skin would give them.
  kit::RecordingSkin skin;
  skin.specials[7] = {{"TAKTWIDTH", "40"}, {"XDIV", "8"}, {"XEDGE", "4"}};
  skin.rects[7].width = 400;
  app.setSkinEngine(&skin);
  // The number 7 ties the pool to the specials and the rectangle above, so it must be set before
  // the load that works out the geometry.
  pool.SAMPLE_WINDOW_I = 7;
  put(kLibraryCatalogue, catalogueOf({}));
  samples().InitSampleDatabase();
  const PoolRowGeometry& g = samples().fill.geometry;
  // A bar's 40 pixels less the divider's 8 leave 32. The other two specials are scaled by 8 pixels
  // to the unit: 8 gives 1.0 and 4 gives 0.5.
  EXPECT_EQ(g.barPixels, 32);
  EXPECT_EQ(g.listWidth, 48);
  EXPECT_EQ(g.xDiv, 1.0f);
  EXPECT_EQ(g.xEdge, 0.5f);
  // The skin is local to this test and is destroyed before the fixture's app, which must not keep
  // a pointer to it.
  app.setSkinEngine(nullptr);
}
