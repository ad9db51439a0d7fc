// The sample catalogue of the installation: read at start, written back at
// the end, and a damaged one kept beside and rebuilt from what could be read.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "features/samplepool/qb_SamplePool.h"
#include "integration/ProgramFixture.h"
#include "support/TempDir.h"

namespace programtest {

namespace {

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The demo installation's sound library beside its program folder.
class CatalogueProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    copyDemoLibrary(std::filesystem::copy_options::recursive);
  }
  std::filesystem::path catalogueFile() const {
    return root.path() / "c" / "Quelbo" / "Morvel4" / "QSB" / "Morvel40.inf";
  }
  allSamples& samples() { return main->features().find<qb_SamplePool>()->samples; }
};

TEST_F(CatalogueProgramTest, TheDemoCatalogueIsReadAtStartAndWrittenBackAtTheEnd) {
  const std::string before = bytesOf(catalogueFile());
  ASSERT_FALSE(before.empty());
  started();
  EXPECT_EQ(samples().loadProblem(), "");
  EXPECT_EQ(samples().catalogue.count(), 22);  // the library's 15 and the demo sounds as own samples
  const SampleRecord* kick = samples().catalogue.record(samples().catalogue.find("kick"));
  ASSERT_NE(kick, nullptr);
  EXPECT_EQ(kick->file, "C:\\Quelbo\\Morvel4\\QSB\\Kick.wav");
  EXPECT_EQ(samples().catalogue.groupCounters[13], 2);
  EXPECT_TRUE(entries("ShowMessage").empty());

  std::filesystem::remove(catalogueFile());
  main->PrepareExit();
  EXPECT_EQ(bytesOf(catalogueFile()), before);
}

TEST_F(CatalogueProgramTest, TheEngineListsAGroupOfTheCatalogue) {
  started();
  testsupport::ProgramWorld::forgetEngineCalls();
  samples().FillSampleWindow("NO", 13);
  Log clips;
  for (const std::string& call : testsupport::ProgramWorld::engineCalls())
    if (call.rfind("CreateArchiveClip,", 0) == 0) clips.push_back(call);
  ASSERT_EQ(clips.size(), 2u);
  // An own file first: its display name and path, the group counted from 0.
  EXPECT_EQ(clips[0].rfind("CreateArchiveClip,1,0,Kick,C:\\Quelbo\\Morvel4\\QSB\\Kick.wav,", 0), 0u) << clips[0];
  EXPECT_NE(clips[0].find(",12,0,0,0,0,-1"), std::string::npos) << clips[0];
  // Then the library's kick, a stretch of block A (engine block type 1).
  EXPECT_EQ(clips[1].rfind("CreateArchiveClip,0,0,Deep Kick,QSBBLOCKA,", 0), 0u) << clips[1];
  EXPECT_EQ(clips[1].substr(clips[1].size() - 2), ",1") << clips[1];
  EXPECT_EQ(samples().fill.rowsPerGroup[13], 1);  // both fit one row of the demo's list
}

// One number of the catalogue spoilt: the notice names where the damaged
// file was kept, a sample imported meanwhile is still in the pool at the
// next start, and nothing that could be read is lost.
TEST_F(CatalogueProgramTest, ADamagedCatalogueIsKeptBesideAndImportsSurviveTheNextStart) {
  std::string damaged = bytesOf(catalogueFile());
  const std::size_t number = damaged.find("21502");
  ASSERT_NE(number, std::string::npos);
  damaged.replace(number, 5, "2x502");
  {
    std::ofstream out(catalogueFile(), std::ios::binary | std::ios::trunc);
    out << damaged;
  }
  started();
  ASSERT_TRUE(runFor(300));
  EXPECT_NE(samples().loadProblem(), "");
  EXPECT_EQ(samples().catalogue.count(), 22);
  // The record whose number was spoilt names no sample; it is written back as
  // it was read, like every other one.
  std::vector<std::string> whole;
  for (int32_t item = 1; item <= samples().catalogue.count(); ++item)
    if (const SampleRecord* r = samples().catalogue.record(item); r->number != 0) whole.push_back(r->displayName);
  ASSERT_EQ(whole.size(), 21u);
  const Log shown = entries("ShowMessage");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("The damaged sample catalogue is kept as:"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("C:\\Quelbo\\Morvel4\\QSB\\Morvel40.damaged.inf"), std::string::npos) << shown[0];
  const std::filesystem::path kept = catalogueFile().parent_path() / "Morvel40.damaged.inf";
  EXPECT_EQ(bytesOf(kept), damaged);
  script("screenshot " + (testsupport::binaryDir() / "catalogue-damaged-notice.png").string() +
         "\nkey down RETURN\nkey up RETURN\nwait 100\n");
  ASSERT_TRUE(runFor(300));

  // Imported as a user does: the track window's menu, the file typed in.
  menuEntry(5);
  ASSERT_NE(dialog("MA_UNIDLG_SAMPLEIMPORT", "Import samples"), 0u) << "the import dialog did not open";
  typeName("C:\\Quelbo\\Morvel4\\Program\\TonA.Wav");
  ASSERT_EQ(samples().catalogue.count(), 23) << "the import did not reach the pool";
  const std::string imported = samples().catalogue.record(23)->displayName;
  whole.push_back(imported);

  main->PrepareExit();
  main.reset();
  log.clear();
  started();
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(samples().loadProblem(), "");
  EXPECT_TRUE(entries("ShowMessage").empty());
  EXPECT_EQ(samples().catalogue.count(), 23);
  for (const std::string& name : whole) EXPECT_NE(samples().catalogue.find(name), 0) << name << " was lost";
  EXPECT_EQ(bytesOf(kept), damaged);
}

}  // namespace programtest
