// The sample catalogue of the installation: read at start, written back at
// the end, and a damaged one kept beside and rebuilt from what could be read.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/ProgramServices.h"
#include "features/samplepool/qb_SamplePool.h"
#include "foundation/ProgressWindow.h"
#include "integration/ProgramFixture.h"
#include "platform/audioengine/entry/EngineState.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"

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
    if (const SampleRecord* r = samples().catalogue.record(item); r->number != 0) whole.push_back(r->displayName.str());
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
  const std::string imported = samples().catalogue.record(23)->displayName.str();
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

// A record of the catalogue that lost one of its lines, or had a quoted line
// cut in half (its quote swallowing the lines after it): the start keeps
// every whole record as it was, leaves the damaged one out and says so.
TEST_F(CatalogueProgramTest, ARecordThatLostALineIsLeftOutAndTheWholeOnesAreKept) {
  const std::string good = bytesOf(catalogueFile());
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < good.size();) {
    const std::size_t end = good.find("\r\n", at);
    lines.push_back(good.substr(at, end - at));
    at = end == std::string::npos ? good.size() : end + 2;
  }
  const auto marker = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find("[SAMPLES]") != std::string::npos; });
  ASSERT_NE(marker, lines.end());
  // The sixth record, between whole ones.
  const std::size_t first = std::size_t(marker - lines.begin()) + 1 + 5 * 12;
  ASSERT_LT(first + 24, lines.size());
  started();
  ASSERT_TRUE(runFor(300));
  using Whole = std::vector<std::pair<std::string, std::string>>;  // display name and file of each record
  const auto records = [&] {
    Whole out;
    for (int32_t item = 1; item <= samples().catalogue.count(); ++item)
      if (const SampleRecord* r = samples().catalogue.record(item))
        out.emplace_back(r->displayName.str(), r->file.str());
    return out;
  };
  Whole expected = records();
  ASSERT_EQ(expected.size(), 22u);
  expected.erase(expected.begin() + 5);
  main->PrepareExit();
  main.reset();
  struct Cut {
    std::string what;
    std::vector<std::string> lines;
  };
  std::vector<Cut> cuts;
  for (std::size_t line = 0; line < 12; ++line) {
    Cut lost{"line " + std::to_string(line + 1) + " lost", lines};
    lost.lines.erase(lost.lines.begin() + static_cast<std::ptrdiff_t>(first + line));
    cuts.push_back(lost);
    if (lines[first + line].empty() || lines[first + line].front() != '"') continue;
    Cut half{"line " + std::to_string(line + 1) + " cut in half, its quote open", lines};
    half.lines[first + line].resize((half.lines[first + line].size() + 1) / 2);
    cuts.push_back(half);
  }
  const std::filesystem::path kept = catalogueFile().parent_path() / "Morvel40.damaged.inf";
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.what);
    {
      std::ofstream out(catalogueFile(), std::ios::binary | std::ios::trunc);
      for (const std::string& line : cut.lines) out << line << "\r\n";
    }
    plat::audioengine::resetForTests();
    log.clear();
    started();
    ASSERT_TRUE(runFor(300));
    EXPECT_NE(samples().loadProblem(), "") << "nothing is told";
    EXPECT_EQ(records(), expected);
    const Log shown = entries("ShowMessage");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("The damaged sample catalogue is kept as:"), std::string::npos) << shown[0];
    main->PrepareExit();
    main.reset();
    std::filesystem::remove(kept);
  }
}

// An installation without a catalogue (the library's file gone, or no sample
// folder at all) has nothing to overwrite: a sample taken in is still in the
// pool at the next start, and a run that takes nothing in makes no file.
TEST_F(CatalogueProgramTest, WithoutACatalogueWhatIsTakenInSurvivesTheNextStart) {
  struct Case {
    const char* what;
    bool sampleFolder;  // the folder the catalogue belongs in is there
    bool takenIn;       // a sample is imported during the run
  };
  const Case cases[] = {
      {"the catalogue file gone", true, true},
      {"no sample folder", false, true},
      {"nothing taken in", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.sampleFolder)
      std::filesystem::remove(catalogueFile());
    else
      std::filesystem::remove_all(catalogueFile().parent_path());
    started();
    ASSERT_TRUE(runFor(300));
    ASSERT_EQ(samples().catalogue.count(), 0);
    std::string imported;
    if (c.takenIn) {
      menuEntry(5);
      ASSERT_NE(dialog("MA_UNIDLG_SAMPLEIMPORT", "Import samples"), 0u) << "the import dialog did not open";
      typeName("C:\\Quelbo\\Morvel4\\Program\\TonA.Wav");
      ASSERT_EQ(samples().catalogue.count(), 1) << "the import did not reach the pool";
      imported = samples().catalogue.record(1)->displayName.str();
    }
    log.clear();
    restart();
    EXPECT_TRUE(entries("ShowMessage").empty()) << entries("ShowMessage").front();
    if (c.takenIn) {
      EXPECT_EQ(samples().catalogue.count(), 1);
      EXPECT_NE(samples().catalogue.find(imported), 0) << imported << " was lost";
    } else {
      EXPECT_FALSE(std::filesystem::exists(catalogueFile())) << "a catalogue made with nothing to keep";
    }
    ended();
  }
}

// "Import all" of a folder of many files: past half a second the progress
// window shows the import, and its Cancel keeps the files taken in so far,
// which the pool shows at once and the next start still has. The next import
// works the same, and on the used installation one left to run takes in
// every file.
class LongImport : public CatalogueProgramTest {
 protected:
  static constexpr int kFiles = 70;
  // A folder with a long name and a non-Latin file among its small sounds.
  std::filesystem::path folderOfSounds(const std::string& name, const std::string& stem) {
    const std::filesystem::path folder = outside.path() / name;
    std::filesystem::create_directories(folder);
    namespace wave = testsupport::wave;
    const std::string bytes = wave::riff(wave::fmt(1, 2, 44100, 16) + wave::chunk("data", wave::sine16(2000, 2)));
    for (int i = 0; i < kFiles; ++i) std::ofstream(folder / fileName(stem, i), std::ios::binary) << bytes;
    return folder;
  }
  // An MP3 among the files, taken in the middle of the import.
  static std::string mp3Name(const std::string& stem) { return stem + " 060 ムービー曲 mit einem langen Namen.mp3"; }
  void addMp3(const std::filesystem::path& folder) {
    const std::string stem = folder.filename().string().substr(0, 4);
    ASSERT_TRUE(testsupport::wave::writeSine(folder / mp3Name(stem), SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2,
                                             44100, 50000));
  }
  // The MP3 came in as its decoded wave.
  bool mp3Imported(const std::filesystem::path& folder) {
    const std::string mp3 = mp3Name(folder.filename().string().substr(0, 4));
    const std::string wave = mp3.substr(0, mp3.size() - 4) + ".wav";
    const int32_t item = samples().catalogue.find(wave);
    return item != 0 && samples().catalogue.record(item)->file.view().find("WEBWAVES") != std::string_view::npos;
  }
  static std::string fileName(const std::string& stem, int i) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", i);
    return (i == 7 ? "ドラム " + stem + " " : stem + " ") + std::string(number) + ".wav";
  }
  // The folder opened in the import dialog, "Import all", Open, and then the
  // script's `after` while the import runs.
  void importAll(const std::filesystem::path& folder, const std::string& after) {
    menuEntry(5);
    typeName(plat::files::toWindows(folder));
    const plat::gui::Hwnd box = dialog("MA_UNIDLG_SAMPLEIMPORT", "Import samples");
    ASSERT_NE(box, 0u) << "the dialog did not open the folder";
    const plat::Rect r = plat::gui::ws().windowRect(box);
    script("click " + pointText({r.left + 100 + 250 + 45, r.top + 290 + 10 + 11}) +
           "\nwait 100\nkey down RETURN\nkey up RETURN\n" + after);
    ASSERT_TRUE(runFor(2500));
  }
  int imported(const std::filesystem::path& folder) {
    const std::string stem = folder.filename().string().substr(0, 4);
    int n = 0;
    for (int i = 0; i < kFiles; ++i) {
      const int32_t item = samples().catalogue.find(fileName(stem, i));
      n += item != 0 && samples().catalogue.record(item)->file == plat::files::toWindows(folder / fileName(stem, i));
    }
    return n;
  }
  // The pool opened on its own sounds shows the samples of `folder` taken
  // in, and no other; then it is closed again.
  void expectListed(const std::filesystem::path& folder) {
    clickOn("MA_SAMPLEPOOL");
    clickOn("SP_MYSOUNDS");
    std::vector<std::string> shown;
    for (const auto& row : plat::audioengine::detail::state().archiveRows)
      for (const plat::audioengine::detail::ArchiveClip& c : row) shown.push_back(c.sound.name);
    const std::string stem = folder.filename().string().substr(0, 4);
    for (int i = 0; i < kFiles; ++i)
      EXPECT_EQ(std::find(shown.begin(), shown.end(), fileName(stem, i)) != shown.end(),
                samples().catalogue.find(fileName(stem, i)) != 0)
          << fileName(stem, i) << ": the pool shows the samples taken in, and only those";
    clickOn("MA_SAMPLEPOOL");
  }
  testsupport::TempDir outside;
};

TEST_F(LongImport, CancelKeepsTheFilesTakenInAndTheNextImportWorks) {
  const std::filesystem::path first = folderOfSounds("Viele kleine Klänge aus einem recht langen Ordnernamen", "Viel");
  const std::filesystem::path second =
      folderOfSounds("Zweiter Ordner 日本語のとても長いフォルダ名 with more sounds", "Zwei");
  started(false);
  ASSERT_TRUE(runFor(300));
  const plat::Point cancel = progressCancelButton();
  const VerlaufForm& window = main->services().windows.progressWindow();
  std::vector<int> kept;
  repeated(2, [&](int turn) {
    const std::filesystem::path folder = turn == 1 ? first : second;
    importAll(folder, "wait 600\nclick " + pointText(cancel) + "\nwait 300\n");
    EXPECT_TRUE(window.CancelClick) << "the progress window was not there to cancel";
    EXPECT_FALSE(window.loaded());
    EXPECT_GT(window.awert, 0.1) << "the bar did not move";
    kept.push_back(imported(folder));
    EXPECT_GT(kept.back(), 10);
    EXPECT_LT(kept.back(), kFiles) << "the import was not stopped";
    expectListed(folder);
  });

  restart();
  EXPECT_EQ(imported(first), kept[0]) << "the catalogue was written";
  EXPECT_EQ(imported(second), kept[1]);
  importAll(first, "wait 2000\n");
  EXPECT_EQ(imported(first), kFiles) << "an import left to run takes every file";
  expectListed(first);
}

// An MP3 among the files is decoded under the progress window's bar and
// the import goes on under its own bar: every file arrives, the first time
// and again when the folder is taken in once more, and on the next day.
TEST_F(LongImport, AnMp3AmongTheFilesLeavesTheImportRunningToTheEnd) {
  const std::filesystem::path first = folderOfSounds("Viele kleine Klänge aus einem recht langen Ordnernamen", "Viel");
  const std::filesystem::path second =
      folderOfSounds("Zweiter Ordner 日本語のとても長いフォルダ名 with more sounds", "Zwei");
  addMp3(first);
  addMp3(second);
  started(false);
  ASSERT_TRUE(runFor(300));
  const auto importWhole = [&](const std::filesystem::path& folder) {
    importAll(folder, "");
    const VerlaufForm& window = main->services().windows.progressWindow();
    EXPECT_FALSE(window.loaded()) << "the import is over";
    EXPECT_EQ(window.Titel.Caption, "Importing samples") << "the import's own bar did not come back after the MP3's";
    EXPECT_EQ(imported(folder), kFiles) << "the import stopped at the MP3";
    EXPECT_TRUE(mp3Imported(folder));
    expectListed(folder);
  };
  repeated(2, [&](int) { importWhole(first); });
  restart();
  repeated(2, [&](int) { importWhole(second); });
}

}  // namespace programtest
