#include "features/samplepool/allSamples.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "control/AppContext.h"
#include "control/LongWork.h"
#include "engine/ArchiveShown.h"
#include "engine/ProgramServices.h"
#include "features/samplepool/CatalogueFile.h"
#include "features/samplepool/qb_SamplePool.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/files/LargePages.h"
#include "platform/text/Text.h"

namespace files = plat::files;
namespace text = plat::text;

namespace all_samples {

void focusPool(AppContext& app) {
  guarded([&] {
    const int32_t scene = app.organizer().GetSceneIndex("SAMPLEPOOL");
    app.skinEngine().UniversalBefehl("UB_SetFocus", {skin::Variant(scene)});
  });
}

}  // namespace all_samples

namespace {

constexpr std::string_view kWindowsCatalogue = "t_Quelbo4.inf";
constexpr std::string_view kLibraryCatalogue = "Morvel40.inf";
// Ten times a catalogue of a million records with long paths: a larger file
// is no catalogue (a sound or a disk image put in its place) and is not read.
constexpr uint64_t kMostCatalogueBytes = uint64_t(1) << 30;

// The engine block type of each library block, in the order the engine is told of them.
constexpr struct {
  const char* block;
  int32_t engineType;
} kEngineBlocks[] = {{"1", 3}, {"7", 4}, {"8", 5}, {"3", 6}, {"4", 7}, {"5", 8}};

// The 3D-mix folders below the sound library, in scan order.
constexpr struct {
  const char* folder;
  int32_t group;
} kThreeDFolders[] = {{"OBJECTS\\OB1\\", 28},     {"OBJECTS\\OB2\\", 29},    {"OBJECTS\\OB3\\", 30},
                      {"OBJECTS\\OB4\\", 31},     {"OBJECTS\\OB5\\", 32},    {"BACKGROUNDS\\BG1\\", 25},
                      {"BACKGROUNDS\\BG2\\", 26}, {"BACKGROUNDS\\BG3\\", 27}};

// The engine's sample list and the pool scene, as the fill reaches them.
class EngineArchive : public ArchiveCalls {
 public:
  explicit EngineArchive(AppContext& app) : app_(app), work_(longWork(app, "M_FILL_POOL_PROGRESS")) {
    if (!work_) return;
    work_->withoutCancel();
    work_->finishBeforeQuit();
  }
  void ClearArchive() override {
    if (app_.services != nullptr) guarded([&] { app_.services->proxy.R_ClearArchive(); });
  }
  void CreateArchiveTrack() override {
    if (app_.services != nullptr) guarded([&] { app_.services->proxy.R_CreateArchiveTrack(); });
  }
  void CreateArchiveClip(int32_t sItem, int32_t sTyp, int32_t& barsInPool, float& sOffset) override {
    if (app_.services != nullptr)
      guarded([&] { app_.services->proxy.R_CreateArchiveClip(sItem, sTyp, barsInPool, sOffset); });
  }
  void FocusPool() override { all_samples::focusPool(app_); }
  // A long fill goes on under the progress window. A list half filled is
  // no list to leave behind: the fill cannot be given up, and a close
  // request waits for its end.
  void BetweenRows(double done) override {
    if (work_) work_->nextPart(done);
  }

 private:
  AppContext& app_;
  std::optional<WorkInSteps> work_;
};

}  // namespace

namespace all_samples {

// Everything a fill hands the engine, row by row and clip by clip, folded
// into one number: two fills of one fingerprint make the same list.
class ListFingerprint : public ArchiveCalls {
 public:
  ListFingerprint(const SampleListFill& fill, const SampleCatalogue& catalogue) : fill_(fill), catalogue_(catalogue) {}
  uint64_t value() const { return hash_; }

  void CreateArchiveTrack() override { mix(1); }
  void CreateArchiveClip(int32_t sItem, int32_t sTyp, int32_t& barsInPool, float& sOffset) override {
    if (sItem < 0 || sItem > SampleListFill::kRowSlots) return;
    const SampleRecord& e = fill_.rowBuffer[static_cast<std::size_t>(sItem)];
    mix(2), mix(sItem), mix(sTyp), mix(barsInPool), mix(sOffset);
    mix(e.item), mix(e.number), mix(e.length), mix(e.displayLength), mix(e.group), mix(e.blockStart);
    mix(e.block), mix(e.blockLength), mix(e.rowX), mix(e.loopFlag);
    for (const RecordText* t : {&e.taggedName, &e.name, &e.suffix, &e.file, &e.sourceFile, &e.displayName, &e.key})
      mix(std::hash<std::string_view>{}(t->view()));
    // A looping library sample plays on into the record after it.
    if (const SampleRecord* next = e.loopFlag == 1 ? catalogue_.record(e.item + 1) : nullptr)
      mix(next->blockStart), mix(next->blockLength);
  }

 private:
  template <typename T>
  void mix(T v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, std::min(sizeof v, sizeof bits));
    hash_ = (hash_ ^ bits) * 0x100000001b3ULL;
    hash_ ^= hash_ >> 29;
  }
  const SampleListFill& fill_;
  const SampleCatalogue& catalogue_;
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace all_samples

std::string allSamples::soundLibraryFolder() const { return app_.state.SoundLibraryFolder; }

// ---------------------------------------------------------------- start-up

void allSamples::InitSampleDatabase() {
  // 1, 2. The Windows folder's catalogue comes first; with neither file there is nothing to read.
  std::string windowsFolder;
  if (app_.services != nullptr)
    guarded([&] {
      FoundationContext& f = app_.services->foundation;
      windowsFolder = f.toolBox2.NormalizePath(f.toolBox.GetWindowsDir());
    });
  catalogue.catalogueFile = windowsFolder + std::string(kWindowsCatalogue);
  if (windowsFolder.empty() || !files::fileExists(catalogue.catalogueFile)) {
    catalogue.catalogueFile = soundLibraryFolder() + std::string(kLibraryCatalogue);
    if (!files::fileExists(catalogue.catalogueFile)) {
      // Nothing to read, so nothing to overwrite: samples taken in from now
      // on are kept in a catalogue made at this path.
      writable_ = true;
      madeNew_ = true;
      catalogue.catalogueHeader = {std::string(catalogue::kHeaderMarker)};
      return;
    }
  }
  // 3 to 8.
  guarded([&] { readCatalogue(); });
  guarded([&] { giveBlockFoldersToEngine(); });
  // 9 to 13.
  guarded([&] { dropMissingOwnFiles(); });
  guarded([&] {
    catalogue.buildStacks();
    catalogue.sortStacks();
  });
  guarded([&] { Scan3DSamples(); });
  guarded([&] { ReadPattern(); });
  guarded([&] { measureRowGeometry(); });
  // The damaged file has been moved aside: a catalogue is put in its place at once.
  if (!damagedCopy_.empty()) guarded([&] { SaveSampleDatabase(); });
}

void allSamples::readCatalogue() {
  // Read into memory not touched before, on large pages where there are:
  // the file of a million records is about 100 MiB, which in small pages
  // took longer to fault in than to read.
  const std::shared_ptr<const files::FileReader> file = files::FileReader::open(catalogue.catalogueFile);
  if (file != nullptr && file->size() > kMostCatalogueBytes) {
    loadProblem_ = "the file is larger than a catalogue can be";
    writable_ = false;
    keepDamagedCatalogue();
    return;
  }
  const std::size_t size = file != nullptr ? static_cast<std::size_t>(file->size()) : 0;
  std::unique_ptr<char[]> bytes;
  if (file != nullptr) {
    bytes = std::make_unique_for_overwrite<char[]>(size);
    files::preferLargePages(bytes.get(), size);
  }
  if (file == nullptr || !file->readAt(0, bytes.get(), size)) {
    loadProblem_ = "the file cannot be read";
    return;
  }
  loadProblem_ = catalogue.load(std::string_view(bytes.get(), size));
  firstItemOfRun = catalogue.count() + 1;
  writable_ = loadProblem_.empty();
  if (!writable_) keepDamagedCatalogue();
}

// A damaged catalogue is renamed beside and replaced by what could be read
// of it, so samples imported from now on are written back as usual instead
// of being lost with a file that must not be overwritten.
void allSamples::keepDamagedCatalogue() {
  // "Morvel40.inf" is kept as "Morvel40.damaged.inf", then "Morvel40.damaged2.inf", ...
  const std::string& file = catalogue.catalogueFile;
  const std::size_t dot = file.rfind('.');
  const bool ending = dot != std::string::npos && dot > file.find_last_of("\\/") + 1;
  const std::string stem = ending ? file.substr(0, dot) : file, extension = ending ? file.substr(dot) : "";
  std::string kept = stem + ".damaged" + extension;
  const auto taken = [](const std::string& p) { return files::fileExists(p) || files::folderExists(p); };
  for (int n = 2; taken(kept) && n < 1000; ++n) kept = stem + ".damaged" + std::to_string(n) + extension;
  if (taken(kept) || !files::renameFile(catalogue.catalogueFile, kept)) return;
  damagedCopy_ = kept;
  // Without its marker the file was read as header only; the new one gets
  // the marker, so its records are found again.
  std::vector<std::string>& header = catalogue.catalogueHeader;
  const bool marked = std::any_of(header.begin(), header.end(), [](const std::string& item) {
    return text::findNoCase(item, catalogue::kHeaderMarker) != std::string::npos;
  });
  if (!marked) header.emplace_back(catalogue::kHeaderMarker);
  writable_ = true;
}

void allSamples::giveBlockFoldersToEngine() {
  if (app_.services == nullptr) return;
  for (const auto& b : kEngineBlocks) {
    const auto it = catalogue.blockFolders.find(b.block);
    if (it == catalogue.blockFolders.end()) continue;
    guarded([&] { app_.services->proxy.R_SetPathForBlockType(files::folderOf(it->second), b.engineType); });
  }
}

void allSamples::dropMissingOwnFiles() {
  // Own samples whose wave file has gone leave the pool; library samples have
  // no file to miss. The others' last writes are noted as they are found, so
  // that a fill measures again only a file written since: the catalogue's
  // length stands for a file last written before the catalogue itself, and
  // one written after it (by another program while this one was closed, or
  // an export the catalogue was not written after) is measured at the first
  // fill, as 0 is no file's last write.
  const int64_t listed = files::fileStatus(catalogue.catalogueFile).lastWrite;
  for (int32_t item = 1; item <= catalogue.count(); ++item) {
    const SampleRecord* r = catalogue.record(item);
    if (r == nullptr || r->file.empty()) continue;
    const files::FileStatus now = files::fileStatus(r->file.view());
    if (now.file)
      measuredWrites_[item] = now.lastWrite <= listed ? now.lastWrite : 0;
    else
      catalogue.retire(item);
  }
}

void allSamples::noteMeasured(int32_t item, const std::string& file) {
  const files::FileStatus now = files::fileStatus(file);
  if (now.file) measuredWrites_[item] = now.lastWrite;
}

void allSamples::measureChangedOwnFiles() {
  bool changed = false;
  for (int32_t item = 1; item <= catalogue.count(); ++item) {
    SampleRecord& r = catalogue.sampleTable[static_cast<std::size_t>(item)];
    if (r.item == 0 || r.file.empty()) continue;
    const files::FileStatus now = files::fileStatus(r.file.view());
    // A file gone leaves the sample as it was: it leaves the pool at the next start.
    if (!now.file) continue;
    // A file not seen before (one that came back since the start) is only
    // noted: reading every header of thousands of own samples held the first
    // opening of the pool.
    const auto [seen, first] = measuredWrites_.try_emplace(item, now.lastWrite);
    if (first || seen->second == now.lastWrite) continue;
    seen->second = now.lastWrite;
    const sampleimport::Measured m = sampleimport::measureWave(r.file.str());
    if (m.refusal != sampleimport::Refusal::None || m.length == r.length) continue;
    r.length = r.displayLength = m.length;
    catalogue.putInStacks(item, r);
    changed = true;
  }
  if (changed) catalogue.sortStacks();
}

void allSamples::measureRowGeometry() {
  SkinEngineFacade& skin = app_.skinEngine();
  const int32_t element = pool_.SAMPLE_WINDOW_I;
  PoolRowGeometry& g = fill.geometry;
  g.barPixels = skin.CalcKoordinate(static_cast<int32_t>(text::val(skin.GetElemetSpecial(element, "TAKTWIDTH"))), 0);
  if (g.barPixels == 0) return;
  const float quarterBar = static_cast<float>(g.barPixels) / 4.0f;
  g.xDiv = static_cast<float>(text::val(skin.GetElemetSpecial(element, "XDIV"))) / quarterBar;
  g.xEdge = static_cast<float>(text::val(skin.GetElemetSpecial(element, "XEDGE"))) / quarterBar;
  g.listWidth = skin.GetElemetWidth(skin::Variant(element)) / g.barPixels * 4;
}

// ---------------------------------------------------------------- writing back

bool allSamples::SaveSampleDatabase() {
  if (!writable_) return false;
  // An installation that had no catalogue gets one only when there is a
  // sample to keep in it, in the sample folder made for it.
  if (madeNew_) {
    if (catalogue.count() == 0) return true;
    const std::string folder = files::folderOf(catalogue.catalogueFile);
    // A folder not made fails the write below, which tells.
    if (!files::folderExists(folder)) files::makeFolderForWrite(folder);
  }
  // Written whole beside the catalogue first and renamed over it only then,
  // so a failed write leaves the old catalogue as it was.
  const std::string temporary =
      files::folderOf(catalogue.catalogueFile) + "temp_" + files::fileName(catalogue.catalogueFile);
  // The writer puts its file over one left by an earlier run, so this only saves room.
  files::deleteStrayFile(temporary);
  bool written = false;
  guarded([&] {
    const std::unique_ptr<files::FileWriter> out = files::FileWriter::create(temporary);
    written = out != nullptr && catalogue.writeFile([&](std::string_view piece) { return out->write(piece); }) &&
              out->commit();
  });
  if (!written || !files::renameFile(temporary, catalogue.catalogueFile)) {
    files::deleteStrayFile(temporary);  // the failure is told below; a stray copy costs only room
    // Samples added since the start would be gone at the next one: the user is told.
    if (app_.services != nullptr)
      guarded([&] { app_.services->foundation.toolBox.WriteFailed(catalogue.catalogueFile); });
    return false;
  }
  keptOfRun_.clear();
  for (int32_t item = firstItemOfRun; item <= catalogue.count(); ++item)
    if (const SampleRecord* r = catalogue.record(item); r != nullptr) keptOfRun_.insert(r->file.str());
  return true;
}

// ---------------------------------------------------------------- 3D-mix and pattern lists

void allSamples::Scan3DSamples() {
  for (const auto& f : kThreeDFolders) guarded([&] { ScanMixFolder(soundLibraryFolder() + f.folder, f.group); });
}

void allSamples::ScanMixFolder(const std::string& folder, int32_t group) {
  int32_t counter = 0;  // one counter for the folder's whole scan
  for (const std::string& name : files::list(folder + "*.mix")) {
    threeDList.add(threeDEntry(folder, name, group), counter);
    catalogue.countGroup(group, 1);
  }
}

void allSamples::ReadPattern() {
  const std::string folder = soundLibraryFolder() + "PATTERNS\\";
  int32_t counter = 0;
  for (const std::string& name : files::list(folder + "*.pat")) {
    patternList.add(patternEntry(folder, name), counter);
    catalogue.countGroup(22, 1);
  }
}

// ---------------------------------------------------------------- the engine's sample list

void allSamples::FillSampleWindow(const std::string& sortMode, int32_t group) {
  const auto trace = [&](const char* what) {
    if (app_.services == nullptr || !app_.services->foundation.trace.TraceOn) return;
    app_.services->foundation.toolBox.MakeMSG(std::string("FillSampleWindow: ") + what +
                                                  text::numberToText(plat::clock::now() / 1000.0) + " " +
                                                  std::to_string(group),
                                              true, false, true, false);
  };
  trace("Start ");
  guarded([&] {
    if (pool_.archivDa) pool_.HideArchiv();
  });
  guarded([&] {
    if (pool_.explorerDa) pool_.HideExplorer();
  });
  guarded([&] { app_.main().SetDragMode(0); });
  guarded([&] { measureChangedOwnFiles(); });
  // The list is made anew only when it would differ from the one the engine
  // shows: a million records take seconds to hand over, their fingerprint
  // a tenth of that.
  all_samples::ListFingerprint print(fill, catalogue);
  const bool printed = guarded([&] { fill.fill(print, sortMode, group, catalogue, patternList, threeDList); });
  qb_AudioProxy* proxy = app_.services != nullptr ? &app_.services->proxy : nullptr;
  if (printed && proxy != nullptr && archive_shown::holds(print.value())) {
    // As a list made anew: nothing selected, from its first row.
    guarded([&] {
      proxy->R_SelectArchiveSample("");
      proxy->R_ArchiveSeekToTrak(0);
    });
    const int32_t* rows = group >= 0 && group < SampleListFill::kCountedGroups
                              ? &fill.rowsPerGroup[static_cast<std::size_t>(group)]
                              : nullptr;
    if (rows != nullptr && *rows > 0) all_samples::focusPool(app_);
    trace("Ende ");
    return;
  }
  EngineArchive archive(app_);
  const bool filled = guarded([&] { fill.fill(archive, sortMode, group, catalogue, patternList, threeDList); });
  if (filled && printed && proxy != nullptr) archive_shown::made(print.value());
  trace("Ende ");
}
